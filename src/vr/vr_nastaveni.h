#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// The scene's VR set-up; `sledovani.tag` names the tag of the object the VR
// rig follows ("<off>" = none). Created before the other components of its
// scene, because the level play state writes the tag at its own creation.

#include <string>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace pondhop {

class VR_Nastaveni : public pf::Component, public pf::Singleton<VR_Nastaveni> {
public:
    // Lower than the default so that it registers before others read it at creation.
    static constexpr int kCreatePriority = -10;

    struct Sledovani {
        std::string tag = "<off>";  // find the followed object by this tag
        static void Reflect(pf::Fields<Sledovani>& f);
    };

    Sledovani sledovani;

    void OnCreate() override;
    static void Reflect(pf::Fields<VR_Nastaveni>& f);
};

}  // namespace pondhop
