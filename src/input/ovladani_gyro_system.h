#pragma once
// Finds out once, at creation, whether the device has a gyroscope that gyro
// steering can use. Lives on the boot scene's system object.

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class OvladaniGyroSystem : public pf::Component {
public:
    // The device supports gyro steering (class-wide, for the whole run).
    static inline bool podporovano = false;

    void OnCreate() override;
    static void Reflect(pf::Fields<OvladaniGyroSystem>&) {}
};

}  // namespace pondhop
