#include "frog/platform_kamera.h"

namespace pondhop {

void PlatformKamera::RychlostKamery::Reflect(pf::Fields<RychlostKamery>& f) {
    f.Add("rychlostX", &RychlostKamery::rychlostX)
        .Add("rychlostY", &RychlostKamery::rychlostY)
        .Add("rychlostYGravitacni", &RychlostKamery::rychlostYGravitacni);
}

void PlatformKamera::OffsetKamery::Reflect(pf::Fields<OffsetKamery>& f) {
    f.Add("offsetY", &OffsetKamery::offsetY).Add("offsetZ", &OffsetKamery::offsetZ);
}

void PlatformKamera::OnCreate() { instance = this; }

void PlatformKamera::Reflect(pf::Fields<PlatformKamera>& f) {
    f.Add("rychlost", &PlatformKamera::rychlost).Add("offset", &PlatformKamera::offset);
}

}  // namespace pondhop
