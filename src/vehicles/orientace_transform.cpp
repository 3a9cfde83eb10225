#include "vehicles/orientace_transform.h"

namespace pondhop {

void OrientaceTransform::Reflect(pf::Fields<OrientaceTransform>& f) { f.Add("aktivni", &OrientaceTransform::aktivni); }

}  // namespace pondhop
