/*
 * Stores gyroscope support in the flag that gyro steering checks.
 */
#include "input/ovladani_gyro_system.h"

#include "platform/input/input.h"

namespace pondhop {

void OvladaniGyroSystem::OnCreate() {
    podporovano = pf::Input::GyroSupported();
}

}  // namespace pondhop
