/*
 * Holds groups of animators at speed 0 and lets each group go at its own time after the object is
 * enabled. OnCreate collects the animators, OnEnable starts one waiting routine per group, and
 * `spustenoSkupin` counts the groups already going. While some still wait, an optional watch lets
 * a key or touch jump everything to its end. Disabling stops the routines and freezes the
 * animators again.
 */
#include "ui/gui_animator.h"

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"
#include "ui/vstup_hrace.h"

namespace pondhop {

void GUIAnimator::GUICasyNastaveni::Reflect(pf::Fields<GUICasyNastaveni>& f) {
    f.Add("GUI", &GUICasyNastaveni::GUI)
        .Add("cas", &GUICasyNastaveni::cas)
        .Add("rychlostAnimace", &GUICasyNastaveni::rychlostAnimace);
}

void GUIAnimator::InterakciNaKonec::Reflect(pf::Fields<InterakciNaKonec>& f) {
    f.Add("aktivni", &InterakciNaKonec::aktivni)
        .Add("GUIAnimaceZobrazeni", &InterakciNaKonec::GUIAnimaceZobrazeni);
}

void GUIAnimator::Reflect(pf::Fields<GUIAnimator>& f) {
    f.Add("GUICasy", &GUIAnimator::GUICasy)
        .Add("casOffset", &GUIAnimator::casOffset)
        .Add("interakciNaKonec", &GUIAnimator::interakciNaKonec);
}

void GUIAnimator::Bind(pf::Methods<GUIAnimator>& m) {
    m.Add("SkocNaKonec", &GUIAnimator::SkocNaKonec).Add("ZastavAnimaci", &GUIAnimator::ZastavAnimaci);
}

void GUIAnimator::OnCreate() {
    for (GUICasyNastaveni& skupina : GUICasy) {
        skupina.animator.clear();
        for (const pf::Ref<pf::GameObject>& objekt : skupina.GUI) {
            if (objekt) {
                // Inactive children are collected too, so animators that get switched on later are
                // also held at speed 0.
                for (pf::Animator* a : objekt->GetComponentsInChildren<pf::Animator>(true)) {
                    skupina.animator.emplace_back(a);
                }
            }
        }
    }
    ZastavAnimaci();
}

void GUIAnimator::OnEnable() {
    // Drops what an earlier enabling left, so no group has two routines and the count starts
    // clean.
    ZastavRutiny();
    spustenoSkupin = 0;
    for (size_t i = 0; i < GUICasy.size(); ++i) {
        skupiny.push_back(StartRoutine(SpustSkupinu(i)));
    }
    // Groups due at once have already been counted in the loop above. If that was all of them, or
    // there are none, nothing is left to skip and no watch starts.
    if (interakciNaKonec.aktivni && spustenoSkupin < GUICasy.size()) {
        testPreskoceni = StartRoutine(TestPreskoceni());
    }
}

// The waiting groups stop too, or they would start their controllers later.
void GUIAnimator::OnDisable() {
    ZastavRutiny();
    ZastavAnimaci();
}

// The first step counts this frame's time, so a group at 0 starts at once.
pf::Routine GUIAnimator::SpustSkupinu(size_t index) {
    float uplynulo = 0.f;
    while (true) {
        uplynulo += pf::Time::UnscaledDeltaTime();
        // Every group counts from the enabling, not from the group before it: a time of 1.5 with
        // an offset of 0.5 starts it after 2 s.
        if (uplynulo >= GUICasy[index].cas + casOffset) {
            break;
        }
        co_await pf::NextFrame{};
    }
    for (const pf::Ref<pf::Animator>& a : GUICasy[index].animator) {
        if (a) {
            a->speed = GUICasy[index].rychlostAnimace;
        }
    }
    // The last group to start ends the watch, so later presses no longer cause a jump.
    if (++spustenoSkupin == GUICasy.size()) {
        StopRoutine(testPreskoceni);
    }
}

pf::Routine GUIAnimator::TestPreskoceni() {
    while (true) {
        // Waiting first means that a press in the same frame as the enabling does not skip the
        // animation.
        co_await pf::NextFrame{};
        if (StiskKlavesy() || DotykZacal()) {
            SkocNaKonec();
            co_return;
        }
    }
}

void GUIAnimator::SkocNaKonec() {
    // This also stops the watch that may have called here, which has nothing left to do but
    // return.
    ZastavRutiny();
    for (const GUICasyNastaveni& skupina : GUICasy) {
        for (const pf::Ref<pf::Animator>& a : skupina.animator) {
            if (pf::Animator* animator = a.Get()) {
                // Groups that had not started are still at speed 0 and need their own speed back.
                animator->speed = skupina.rychlostAnimace;
                for (int vrstva = 0; vrstva < animator->LayerCount(); ++vrstva) {
                    animator->Restart(vrstva, 1.f);
                }
            }
        }
    }
    // `aktivni` governs only the watch, so these also jump to their end when SkocNaKonec is called
    // directly.
    for (const AnimaceZobrazeniRef& animace : interakciNaKonec.GUIAnimaceZobrazeni) {
        if (animace) {
            animace->ProvadeniNaKonec();
        }
    }
    pf::Log("GUIAnimator: Skacu na konec");
}

// Speed 0 freezes the animators in their current pose. Waiting groups are not touched and would
// still start at their time, so OnDisable calls ZastavRutiny as well.
void GUIAnimator::ZastavAnimaci() {
    for (const GUICasyNastaveni& skupina : GUICasy) {
        for (const pf::Ref<pf::Animator>& a : skupina.animator) {
            if (a) {
                a->speed = 0.f;
            }
        }
    }
    StopRoutine(testPreskoceni);
}

void GUIAnimator::ZastavRutiny() {
    for (const pf::RoutineHandle& h : skupiny) {
        StopRoutine(h);
    }
    // Emptied so that handles do not pile up with each enabling.
    skupiny.clear();
    StopRoutine(testPreskoceni);
}

}  // namespace pondhop
