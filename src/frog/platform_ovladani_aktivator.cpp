#include "frog/platform_ovladani_aktivator.h"

namespace pondhop {

void PlatformOvladaniAktivator::Reflect(pf::Fields<PlatformOvladaniAktivator>& f) {
    f.Add("aktivujDvojitySkok", &PlatformOvladaniAktivator::aktivujDvojitySkok)
        .Add("aktivujZmenuGravitace", &PlatformOvladaniAktivator::aktivujZmenuGravitace);
}

}  // namespace pondhop
