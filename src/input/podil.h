#pragma once
// Division by values that come from scenes or the screen and may be 0.

#include <cmath>

namespace pondhop {

// citatel / jmenovatel; 0 when jmenovatel is 0 or the quotient is not finite.
inline float PodilNeboNula(float citatel, float jmenovatel) {
    if (jmenovatel == 0.f) {
        return 0.f;
    }
    const float podil = citatel / jmenovatel;
    return std::isfinite(podil) ? podil : 0.f;
}

}  // namespace pondhop
