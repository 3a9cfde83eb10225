#pragma once
// Easing rates shared by the joystick sources: an interpolation fraction per
// second (frame time × rate, cut to 0..1) toward the target and back to zero.

#include "platform/core/reflect.h"

namespace pondhop {

struct LerpRychlost {
    float tam = 16.f;  // toward the target
    float zpet = 5.f;  // back to zero
    static void Reflect(pf::Fields<LerpRychlost>& f) {
        f.Add("tam", &LerpRychlost::tam).Add("zpet", &LerpRychlost::zpet);
    }
};

}  // namespace pondhop
