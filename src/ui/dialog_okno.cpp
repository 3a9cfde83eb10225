#include "ui/dialog_okno.h"

namespace pondhop {

bool DialogOkno::NejakeOtevreno() {
    return pf::FindObjectOfType<DialogOkno>() != nullptr;
}

}  // namespace pondhop
