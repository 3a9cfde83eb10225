#include "frog/platform_ovladani_zmena_gravitace.h"

namespace pondhop {

void PlatformOvladaniZmenaGravitace::OnCreate() { instance = this; }

}  // namespace pondhop
