/*
 * Runs each entry's showing, hiding and fading as separate routines, started together by Proved.
 * Both times and the fade delay therefore count from that call, not from one another. Graphics are
 * gathered once per entry and reused by later runs. ProvadeniNaKonec stops the routines and writes
 * final states directly.
 */
#include "ui/gui_animace_zobrazeni.h"

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"

namespace pondhop {

// The collected graphics and `sebrano` are left out, as they are working state filled by Seber.
void GUIAnimaceZobrazeni::GUIPrvkyNastaveni::Reflect(pf::Fields<GUIPrvkyNastaveni>& f) {
    f.Add("popis", &GUIPrvkyNastaveni::popis)
        .Add("GUI", &GUIPrvkyNastaveni::GUI)
        .Add("zobraz", &GUIPrvkyNastaveni::zobraz)
        .Add("zobrazCas", &GUIPrvkyNastaveni::zobrazCas)
        .Add("schovej", &GUIPrvkyNastaveni::schovej)
        .Add("schovejCas", &GUIPrvkyNastaveni::schovejCas)
        .Add("alfa", &GUIPrvkyNastaveni::alfa)
        .Add("krivkaOffset", &GUIPrvkyNastaveni::krivkaOffset)
        .Add("krivka", &GUIPrvkyNastaveni::krivka)
        .Add("krivkaRychlost", &GUIPrvkyNastaveni::krivkaRychlost)
        .Add("krivkaCykluj", &GUIPrvkyNastaveni::krivkaCykluj)
        .Add("krivkaNahodnyZacatek", &GUIPrvkyNastaveni::krivkaNahodnyZacatek);
}

void GUIAnimaceZobrazeni::Reflect(pf::Fields<GUIAnimaceZobrazeni>& f) {
    f.Add("autoProvadeni", &GUIAnimaceZobrazeni::autoProvadeni)
        .Add("GUIPrvky", &GUIAnimaceZobrazeni::GUIPrvky);
}

void GUIAnimaceZobrazeni::Bind(pf::Methods<GUIAnimaceZobrazeni>& m) {
    m.Add("Proved", &GUIAnimaceZobrazeni::Proved)
        .Add("ProvadeniNaKonec", &GUIAnimaceZobrazeni::ProvadeniNaKonec);
}

void GUIAnimaceZobrazeni::OnCreate() {
    // Each of the three hooks compares with its own value, so at most one of them starts the run
    // by itself.
    if (autoProvadeni == AutoProvadeni::PriVytvoreni) {
        Proved();
    }
}

void GUIAnimaceZobrazeni::OnStart() {
    if (autoProvadeni == AutoProvadeni::PriSpusteni) {
        Proved();
    }
}

void GUIAnimaceZobrazeni::OnEnable() {
    // The object can be enabled many times, and each time the run begins anew.
    if (autoProvadeni == AutoProvadeni::PriZapnuti) {
        Proved();
    }
}

void GUIAnimaceZobrazeni::Seber(GUIPrvkyNastaveni& prvek) {
    if (prvek.sebrano) {
        return;
    }
    prvek.sebrano = true;
    for (const pf::Ref<pf::GameObject>& objekt : prvek.GUI) {
        if (objekt) {
            // Inactive children are included, since the entry may show them only later. Graphics
            // added under the objects after this first collection are not faded.
            for (pf::Graphic* g : objekt->GetComponentsInChildren<pf::Graphic>(true)) {
                prvek.canvasRenderer.emplace_back(g);
            }
        }
    }
}

void GUIAnimaceZobrazeni::NastavAlfu(const GUIPrvkyNastaveni& prvek, float alfa) {
    for (const pf::Ref<pf::Graphic>& g : prvek.canvasRenderer) {
        if (pf::Graphic* graphic = g.Get()) {
            graphic->SetDrawnAlpha(alfa);
        }
    }
}

void GUIAnimaceZobrazeni::NastavAktivni(const GUIPrvkyNastaveni& prvek, bool aktivni) {
    for (const pf::Ref<pf::GameObject>& objekt : prvek.GUI) {
        if (objekt) {
            objekt->SetActive(aktivni);
        }
    }
}

// A new run replaces the routines of an earlier one.
void GUIAnimaceZobrazeni::Proved() {
    if (!GetGameObject().ActiveInHierarchy()) {
        return;
    }
    StopAllRoutines();
    // Showing and hiding may both be set: with times 1 and 3 the objects appear after 1 s and
    // disappear after 3 s.
    for (size_t i = 0; i < GUIPrvky.size(); ++i) {
        GUIPrvkyNastaveni& prvek = GUIPrvky[i];
        Seber(prvek);
        if (prvek.zobraz) {
            StartRoutine(Zobraz(i, true, prvek.zobrazCas));
        }
        if (prvek.schovej) {
            StartRoutine(Zobraz(i, false, prvek.schovejCas));
        }
        if (prvek.alfa) {
            StartRoutine(Prolinani(i));
        }
    }
}

// The first step counts this frame's time, so a time of 0 acts at once.
pf::Routine GUIAnimaceZobrazeni::Zobraz(size_t index, bool zobrazit, float cas) {
    float uplynulo = 0.f;
    while (true) {
        uplynulo += pf::Time::UnscaledDeltaTime();
        if (uplynulo >= cas) {
            NastavAktivni(GUIPrvky[index], zobrazit);
            co_return;
        }
        co_await pf::NextFrame{};
    }
}

pf::Routine GUIAnimaceZobrazeni::Prolinani(size_t index) {
    // This reference is held across waits, so `GUIPrvky` must not be resized while a fade runs.
    const GUIPrvkyNastaveni& prvek = GUIPrvky[index];
    // Set before the delay, so the graphics already wait at the curve's first value.
    NastavAlfu(prvek, prvek.krivka.Evaluate(0.f));
    if (prvek.krivkaOffset > 0.f) {
        co_await pf::WaitRealSeconds{prvek.krivkaOffset};
    }
    if (prvek.krivkaRychlost <= 0.f) {
        co_return;  // a curve that does not play holds its first value
    }
    // Length in real seconds: a 2 s curve at speed 0.5 lasts 4 s. The counter runs in real seconds
    // as well and is multiplied by the speed to get the time on the curve.
    const float konec = prvek.krivka.Length() / prvek.krivkaRychlost;
    float pocitadlo = prvek.krivkaNahodnyZacatek ? pf::Random::Range(0.f, konec) : 0.f;
    while (true) {
        // One wait in every pass also keeps a cycling curve of zero length from looping forever
        // within a frame.
        co_await pf::NextFrame{};
        pocitadlo += pf::Time::UnscaledDeltaTime();
        NastavAlfu(prvek, prvek.krivka.Evaluate(pocitadlo * prvek.krivkaRychlost));
        // Checked after the value is written, so the step that reaches the end is still drawn.
        if (pocitadlo >= konec) {
            if (!prvek.krivkaCykluj) {
                co_return;
            }
            // Later cycles play the whole curve from 0; a random start shifts only the first one.
            pocitadlo = 0.f;
        }
    }
}

void GUIAnimaceZobrazeni::ProvadeniNaKonec() {
    StopAllRoutines();
    for (GUIPrvkyNastaveni& prvek : GUIPrvky) {
        Seber(prvek);
        if (prvek.zobraz && prvek.schovej) {
            // Showing at 3 s and hiding at 1 s leaves the objects visible; with equal times they
            // end up hidden.
            NastavAktivni(prvek, prvek.zobrazCas > prvek.schovejCas);
        } else if (prvek.zobraz) {
            NastavAktivni(prvek, true);
        } else if (prvek.schovej) {
            NastavAktivni(prvek, false);
        } else {
            continue;
        }
        break;
    }
    // Asked only now, because the step above may have switched off this very object. An inactive
    // object cannot run the routine, so the final opacity is then written at once.
    if (GetGameObject().ActiveInHierarchy()) {
        StartRoutine(KonecnaAlfa());
    } else {
        for (const GUIPrvkyNastaveni& prvek : GUIPrvky) {
            if (prvek.alfa) {
                NastavAlfu(prvek, prvek.krivka.Evaluate(prvek.krivka.Length()));
            }
        }
    }
}

pf::Routine GUIAnimaceZobrazeni::KonecnaAlfa() {
    // Waiting for the end of the frame puts these values after whatever the frame's updates set.
    co_await pf::EndOfFrame{};
    for (const GUIPrvkyNastaveni& prvek : GUIPrvky) {
        if (prvek.alfa) {
            NastavAlfu(prvek, prvek.krivka.Evaluate(prvek.krivka.Length()));
        }
    }
}

}  // namespace pondhop
