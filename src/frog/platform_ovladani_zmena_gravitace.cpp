#include "frog/platform_ovladani_zmena_gravitace.h"

namespace pondhop {

void PlatformOvladaniZmenaGravitace::OnCreate() { ClaimInstance(this); }

void PlatformOvladaniZmenaGravitace::Reflect(pf::Fields<PlatformOvladaniZmenaGravitace>& f) {
    f.Add("setBoolZmeny", &PlatformOvladaniZmenaGravitace::setBoolZmeny)
        .Add("animator", &PlatformOvladaniZmenaGravitace::animator)
        .Add("zmenaGravitace", &PlatformOvladaniZmenaGravitace::zmenaGravitace);
}

}  // namespace pondhop
