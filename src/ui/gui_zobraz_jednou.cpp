/*
 * Shows an overlay until a stored flag says it has been seen. OnStart reads the flag, then either
 * switches the object off or sets up the pause, the object sets and the routines that wait for
 * time or input. Those routines and outside callers meet in Schovej, which lets one hiding through
 * and leaves the work to SchovejNaKonciSnimku.
 */
#include "ui/gui_zobraz_jednou.h"

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "ui/vstup_hrace.h"

namespace pondhop {

void GUIZobrazJednou::PomocneObjekty::Reflect(pf::Fields<PomocneObjekty>& f) {
    f.Add("popis", &PomocneObjekty::popis)
        .Add("priZobrazeni", &PomocneObjekty::priZobrazeni)
        .Add("priSchovani", &PomocneObjekty::priSchovani)
        .Add("hledejPodleTagu", &PomocneObjekty::hledejPodleTagu)
        .Add("hledanyTag", &PomocneObjekty::hledanyTag)
        .Add("objekty", &PomocneObjekty::objekty);
}

void GUIZobrazJednou::Reflect(pf::Fields<GUIZobrazJednou>& f) {
    f.Add("automatickyNastavByloZobrazeno", &GUIZobrazJednou::automatickyNastavByloZobrazeno)
        .Add("zapauzuj", &GUIZobrazJednou::zapauzuj)
        .Add("jmenoSceny", &GUIZobrazJednou::jmenoSceny)
        .Add("klicPostfix", &GUIZobrazJednou::klicPostfix)
        .Add("schovejInterakci", &GUIZobrazJednou::schovejInterakci)
        .Add("minimalniCas", &GUIZobrazJednou::minimalniCas)
        .Add("automatickySchovej", &GUIZobrazJednou::automatickySchovej)
        .Add("casSchovani", &GUIZobrazJednou::casSchovani)
        .Add("pomocneObjekty", &GUIZobrazJednou::pomocneObjekty)
        .Add("debugZobraz", &GUIZobrazJednou::debugZobraz);
}

void GUIZobrazJednou::Bind(pf::Methods<GUIZobrazJednou>& m) {
    m.Add("NastavByloZobrazeno", &GUIZobrazJednou::NastavByloZobrazeno)
        .Add("Schovej", &GUIZobrazJednou::Schovej);
}

std::string GUIZobrazJednou::VratJmenoKlice() const {
    // The parts are joined without separators: object "Hint" in scene "Lake" with postfix "2"
    // gives "guiZobrazJednou_HintLake2". Renaming the object, or the scene if it is included,
    // makes a new key, so the overlay shows again.
    return "guiZobrazJednou_" + Name() + (jmenoSceny ? pf::SceneManager::ActiveSceneName() : std::string()) +
           klicPostfix;
}

void GUIZobrazJednou::NastavByloZobrazeno() {
    pf::Prefs().SetInt(VratJmenoKlice(), 1);
}

void GUIZobrazJednou::Prepni(PomocneObjekty& sada, Zobrazeni jak) {
    for (const pf::Ref<pf::GameObject>& o : sada.objekty) {
        if (o) {
            o->SetActive(jak == Zobrazeni::Zobraz);
        }
    }
}

void GUIZobrazJednou::OnStart() {
    debugZobraz = false;
    // Tested before anything else, so an overlay already seen neither pauses the game nor touches
    // the object sets.
    if (pf::Prefs().GetInt(VratJmenoKlice(), 0) != 0) {
        GetGameObject().SetActive(false);
        return;
    }
    // The flag is written after it was read above; the other way round the overlay would hide on
    // its first showing.
    if (automatickyNastavByloZobrazeno) {
        NastavByloZobrazeno();
    }
    if (zapauzuj) {
        pf::Time::SetTimeScale(0.f);
    }
    for (PomocneObjekty& sada : pomocneObjekty) {
        if (sada.hledejPodleTagu) {
            // The objects found are kept in the set, so hiding switches these same ones without
            // another search by tag.
            sada.objekty.clear();
            for (pf::GameObject* o : pf::FindGameObjectsWithTag(sada.hledanyTag)) {
                sada.objekty.emplace_back(o);
            }
        }
        Prepni(sada, sada.priZobrazeni);
    }
    // Both routines may run together. Whichever finishes first hides the overlay, and `schovavam`
    // turns the later call into a no-op.
    if (automatickySchovej) {
        StartRoutine(SchovejPoCase());
    }
    if (schovejInterakci) {
        StartRoutine(SchovejPoInterakci());
    }
}

pf::Routine GUIZobrazJednou::SchovejPoCase() {
    co_await pf::WaitRealSeconds{casSchovani};
    Schovej();
}

pf::Routine GUIZobrazJednou::SchovejPoInterakci() {
    co_await pf::WaitRealSeconds{minimalniCas};
    // Tested before the first wait for a frame, so a finger already on the screen when
    // `minimalniCas` runs out hides the overlay at once.
    while (!(StiskKlavesy() || pf::Input::TouchCount() > 0 || pf::Input::GetMouseButtonDown(0))) {
        co_await pf::NextFrame{};
    }
    Schovej();
}

void GUIZobrazJednou::Schovej() {
    if (schovavam || !GetGameObject().ActiveInHierarchy()) {
        return;
    }
    // Set before the routine starts, so a second call in the same frame cannot queue another
    // hiding.
    schovavam = true;
    StartRoutine(SchovejNaKonciSnimku());
}

pf::Routine GUIZobrazJednou::SchovejNaKonciSnimku() {
    // Until the frame ends the overlay stays active and a paused game stays paused.
    co_await pf::EndOfFrame{};
    if (zapauzuj) {
        pf::Time::SetTimeScale(1.f);
    }
    for (PomocneObjekty& sada : pomocneObjekty) {
        Prepni(sada, sada.priSchovani);
    }
    pf::Log("Schovavam: " + Name());
    // Comes last because this routine belongs to the object being switched off; the time scale and
    // the sets must be dealt with first.
    GetGameObject().SetActive(false);
}

}  // namespace pondhop
