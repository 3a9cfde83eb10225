/*
 * Drives a level from creation to goal: creation registers the instance and names the music
 * collection, start launches the hold-and-release routine and picks the steering override, and a
 * trigger entry is passed on to Engine. The mode set in the scene decides both the music and the
 * override. The routine keeps its own lists of what it stopped and releases from those lists.
 * Release depends on Engine::Aktivni, so without an Engine instance held hazards stay held.
 */
#include "core/engine_level.h"

#include <vector>

#include "characters/nav_mesh_postava.h"
#include "characters/nav_mesh_postava_v2.h"
#include "characters/nav_mesh_zmena_chovani.h"
#include "core/engine.h"
#include "platform/core/log.h"
#include "platform/input/device.h"
#include "settings/hudba_spoustec.h"
#include "vehicles/animace_transform.h"
#include "vehicles/animace_transform_v2.h"
#include "vehicles/orientace_transform.h"
#include "vr/vr_kamera.h"
#include "vr/vr_ovladani_override.h"

namespace pondhop {

void EngineLevel::DebugNastaveni::Reflect(pf::Fields<DebugNastaveni>& f) {
    f.Add("naklonVRKamery", &DebugNastaveni::naklonVRKamery);
}

void EngineLevel::Reflect(pf::Fields<EngineLevel>& f) {
    f.Add("debug", &EngineLevel::debug)
        .Add("mod", &EngineLevel::mod)
        .Add("autospousteniNepratel", &EngineLevel::autospousteniNepratel);
}

void EngineLevel::OnCreate() {
    ClaimInstance(this);
    if (HudbaSpoustec* hudba = pf::FindObjectOfType<HudbaSpoustec>()) {
        hudba->kolekce = pf::EnumName(mod);
    } else {
        pf::Log("EngineLevel: the scene has no HudbaSpoustec; no music collection is named");
    }
}

void EngineLevel::OnStart() {
    // With the flag set the routine is not started at all, so nothing is stopped and nothing waits
    // for the player controller.
    if (!autospousteniNepratel) {
        StartRoutine(TestSpusteniAnimace());
    }
    if (pf::Device().isEditor) {
        const VR_Kamera* kamera = VR_Kamera::instance.Get();
        if (pf::Transform* otaceni = kamera ? kamera->debug.otaceni.Get() : nullptr) {
            // Replaces the whole rotation, not just the pitch: a setting of 20 gives Euler(20, 0,
            // 0), and the default 0 resets all three angles.
            otaceni->SetRotation(pf::Quaternion::Euler(debug.naklonVRKamery, 0.f, 0.f));
        }
    }
    ProvedOverrideModu();
}

// The override stays null when there is no Engine, when this mode's reference is empty or when the
// mode has no case; all three end in the same log. With Run, for example, an empty vr.run is not
// replaced by another mode's override.
void EngineLevel::ProvedOverrideModu() {
    const Engine* engine = Engine::instance.Get();
    VR_OvladaniOverride* prepis = nullptr;
    if (engine) {
        const Engine::VROvladaniNastaveni& vr = engine->VROvladani;
        switch (mod) {
            case ModHry::Platform:
                prepis = vr.platform.Get();
                break;
            case ModHry::Auticko:
                prepis = vr.auticko.Get();
                break;
            case ModHry::Bludiste:
                prepis = vr.bludiste.Get();
                break;
            case ModHry::Run:
                prepis = vr.run.Get();
                break;
            case ModHry::Vor:
                prepis = vr.vor.Get();
                break;
        }
    }
    if (!prepis) {
        pf::Log("EngineLevel: no VR_OvladaniOverride for mode " + pf::EnumName(mod) +
                "; VR steering left as it is");
        return;
    }
    prepis->ProvedOverride();
}

void EngineLevel::OnTriggerEnter(pf::Collider& other) {
    if (Engine* engine = Engine::instance.Get()) {
        engine->KonecLevel(other);
    }
}

pf::Routine EngineLevel::TestSpusteniAnimace() {
    std::vector<pf::Ref<pf::GameObject>> nepratele;
    std::vector<pf::Ref<AnimaceTransform>> animace;
    std::vector<pf::Ref<AnimaceTransform_V2>> animaceV2;
    std::vector<pf::Ref<OrientaceTransform>> orientace;
    std::vector<pf::Ref<NavMesh_Postava>> postavy;
    std::vector<pf::Ref<NavMesh_Postava_V2>> postavyV2;
    std::vector<pf::Ref<NavMesh_ZmenaChovani>> zmenyChovani;

    // The lookups are independent, so one creature can land in several lists. NavMesh_Postava_V2
    // is left out here because it must pick a target before it is stopped.
    for (pf::GameObject* nepritel : pf::FindGameObjectsWithTag("Nepritel")) {
        nepratele.emplace_back(nepritel);
        if (auto* a = nepritel->GetComponent<AnimaceTransform>()) {
            animace.emplace_back(a);
            a->typPosunu = TypPosunu::Vypnuto;
        }
        if (auto* a = nepritel->GetComponent<AnimaceTransform_V2>()) {
            animaceV2.emplace_back(a);
            a->pozice.aktivni = false;
        }
        if (auto* o = nepritel->GetComponent<OrientaceTransform>()) {
            orientace.emplace_back(o);
            o->aktivni = false;
        }
        if (auto* p = nepritel->GetComponent<NavMesh_Postava>()) {
            postavy.emplace_back(p);
            p->ZastavPohyb();
        }
    }
    // Found by type instead of by tag, so these are held even on objects without the "Nepritel"
    // tag.
    for (NavMesh_ZmenaChovani* zmena : pf::FindObjectsOfType<NavMesh_ZmenaChovani>()) {
        zmenyChovani.emplace_back(zmena);
        zmena->zapnuto = false;
    }

    // Each creature is stopped only once it has picked its first target, in
    // turn: one that never picks a target keeps the later ones waiting.
    for (const pf::Ref<pf::GameObject>& nepritel : nepratele) {
        pf::Ref<NavMesh_Postava_V2> postava =
            nepritel ? nepritel->GetComponent<NavMesh_Postava_V2>() : nullptr;
        if (!postava) {
            continue;
        }
        // An emptied handle also ends the wait; otherwise a creature destroyed before picking a
        // target would block the loop for good.
        co_await pf::WaitUntil{[postava] { return !postava || postava->CilNastaven(); }};
        // The wait may have ended because the creature is gone, so the handle is tested again
        // before it is used and listed.
        if (postava) {
            postavyV2.push_back(postava);
            postava->ZastavPohyb();
        }
    }

    // Reads the current state on each check, so a controller that became active during the loop
    // above and still is passes as well.
    co_await pf::WaitUntil{[] {
        const Engine* engine = Engine::instance.Get();
        return engine && engine->Aktivni();
    }};

    // Handles are tested again because objects may have vanished during the waits. The earlier
    // movement type is not remembered: each released one runs as PingPong.
    for (auto& a : animace) {
        if (a) {
            a->typPosunu = TypPosunu::PingPong;
        }
    }
    for (auto& a : animaceV2) {
        if (a) {
            a->pozice.aktivni = true;
        }
    }
    for (auto& o : orientace) {
        if (o) {
            o->aktivni = true;
        }
    }
    for (auto& z : zmenyChovani) {
        if (z) {
            z->zapnuto = true;
        }
    }
    for (auto& p : postavy) {
        if (p) {
            p->PokracujPohyb();
        }
    }
    for (auto& p : postavyV2) {
        if (p) {
            p->PokracujPohyb();
        }
    }
}

}  // namespace pondhop
