/*
 * Runs one behaviour object at a time on a creature's agent: a route, a random walk or a flight.
 * OnCreate finds the agent and the behaviour, OnStart starts it, and NastavChovani can replace it
 * later, cancelling the old routine before the new one begins. The routines own the destination
 * and the braking, while OnUpdate only turns the object and reports its speed to the animator.
 * Behaviour objects are shared settings that may be destroyed during a wait, so each routine holds
 * a reference and tests it before reading on. Tag lookups write what they find back into the
 * behaviour object, where later passes reuse it.
 */
#include "characters/nav_mesh_postava_v2.h"

#include <algorithm>
#include <typeinfo>

#include "platform/core/log.h"
#include "platform/core/random.h"

namespace pondhop {

namespace {
constexpr float kCekaniNaTag = 0.3f;  // s between looks for a tagged route point
constexpr float kTestCesty = 0.2f;    // s between checks of the path left
constexpr float kRozjezd = 0.4f;      // s a route leg walks before its distance counts
constexpr float kTestUteku = 0.5f;    // s between checks of a flight leg
constexpr float kBlizkoUteku = 1.f;   // m: a flight point this near the last one is replaced
}  // namespace

void NavMesh_Postava_V2::HledaniNastaveni::Reflect(pf::Fields<HledaniNastaveni>& f) {
    f.Add("typ", &HledaniNastaveni::typ).Add("tag", &HledaniNastaveni::tag);
}

void NavMesh_Postava_V2::ChovaniNastaveni::Reflect(pf::Fields<ChovaniNastaveni>& f) {
    f.Add("hledani", &ChovaniNastaveni::hledani).Add("chovani", &ChovaniNastaveni::chovani);
}

void NavMesh_Postava_V2::ParameterNastaveni::Reflect(pf::Fields<ParameterNastaveni>& f) {
    f.Add("floatParameter", &ParameterNastaveni::floatParameter)
        .Add("normalizace", &ParameterNastaveni::normalizace);
}

void NavMesh_Postava_V2::RychlostNastaveni::Reflect(pf::Fields<RychlostNastaveni>& f) {
    f.Add("rychlostAgenta", &RychlostNastaveni::rychlostAgenta).Add("nasobic", &RychlostNastaveni::nasobic);
}

void NavMesh_Postava_V2::AnimaceNastaveni::Reflect(pf::Fields<AnimaceNastaveni>& f) {
    f.Add("aktivni", &AnimaceNastaveni::aktivni)
        .Add("parameter", &AnimaceNastaveni::parameter)
        .Add("rychlost", &AnimaceNastaveni::rychlost)
        .Add("animator", &AnimaceNastaveni::animator);
}

void NavMesh_Postava_V2::AgentNastaveni::Reflect(pf::Fields<AgentNastaveni>& f) {
    f.Add("rychlost", &AgentNastaveni::rychlost).Add("navMeshAgent", &AgentNastaveni::navMeshAgent);
}

void NavMesh_Postava_V2::TagNastaveni::Reflect(pf::Fields<TagNastaveni>& f) {
    f.Add("aktivni", &TagNastaveni::aktivni).Add("tag", &TagNastaveni::tag);
}

void NavMesh_Postava_V2::Ukonceni::Reflect(pf::Fields<Ukonceni>& f) {
    f.Add("tag", &Ukonceni::tag).Add("zvuk", &Ukonceni::zvuk).Add("collider", &Ukonceni::collider);
}

void NavMesh_Postava_V2::Reflect(pf::Fields<NavMesh_Postava_V2>& f) {
    f.Add("chovani", &NavMesh_Postava_V2::chovani)
        .Add("animace", &NavMesh_Postava_V2::animace)
        .Add("manualniOtaceni", &NavMesh_Postava_V2::manualniOtaceni)
        .Add("agent", &NavMesh_Postava_V2::agent)
        .Add("ukonceni", &NavMesh_Postava_V2::ukonceni);
}

void NavMesh_Postava_V2::Bind(pf::Methods<NavMesh_Postava_V2>& m) {
    // The cast selects the overload without arguments, which restarts the configured behaviour.
    m.Add("NastavChovani", static_cast<void (NavMesh_Postava_V2::*)()>(&NavMesh_Postava_V2::NastavChovani))
        .Add("ZrusChovani", &NavMesh_Postava_V2::ZrusChovani)
        .Add("ZastavPohyb", &NavMesh_Postava_V2::ZastavPohyb)
        .Add("PokracujPohyb", &NavMesh_Postava_V2::PokracujPohyb)
        .Add("UkonciPohyb", &NavMesh_Postava_V2::UkonciPohyb);
}

void NavMesh_Postava_V2::OnCreate() {
    if (!agent.navMeshAgent) {
        agent.navMeshAgent = GetComponent<pf::NavMeshAgent>();
    }
    pf::NavMeshAgent* a = agent.navMeshAgent.Get();
    if (!a) {
        pf::Log("NavMesh_Postava_V2: \"" + Name() + "\" has no NavMeshAgent; it stands still");
    }
    // The transform follows the agent, so an agent assigned from another object is the one
    // measured, turned and retagged.
    tr = a ? &a->GetTransform() : &GetTransform();

    // The two searches exclude each other: a tag search that finds nothing does not go on to the
    // whole scene. An assigned behaviour skips both.
    if (!chovani.chovani && chovani.hledani.typ == TypHledani::Tag) {
        if (pf::GameObject* o = pf::FindWithTag(chovani.hledani.tag)) {
            chovani.chovani = o->GetComponent<NavMesh_Chovani>();
        }
    }
    if (!chovani.chovani && chovani.hledani.typ == TypHledani::Scena) {
        chovani.chovani = pf::FindObjectOfType<NavMesh_Chovani>();
    }

    // The same factor goes to the animation so that its pace can match the agent's; without an
    // agent it stays 1.
    const float k = a ? pohyb::RozhodRychlost(*a, agent.rychlost) : 1.f;
    if (animace.animator && animace.aktivni) {
        pohyb::RozhodAnimaci(*animace.animator, k, animace.rychlost.rychlostAgenta, animace.rychlost.nasobic);
    }
    // Hands rotation over to OtocManualne, which would otherwise be working against the agent's
    // own turning.
    if (manualniOtaceni.aktivni && a) {
        a->updateRotation = false;
    }
}

void NavMesh_Postava_V2::OnStart() {
    NastavChovani();
}

void NavMesh_Postava_V2::OnUpdate() {
    // After UkonciPohyb the last value sent to the animator stays, since nothing here runs any
    // more.
    if (pohybUkoncen) {
        return;
    }
    pf::NavMeshAgent* a = Agent();
    if (manualniOtaceni.aktivni && a && tr) {
        pohyb::OtocManualne(*tr, *a, manualniOtaceni, prevLoc);
    }
    if (animace.aktivni && animace.animator && a) {
        animace.animator->SetFloat(animace.parameter.floatParameter,
                                   pohyb::RychlostChuze(*a, animace.parameter.normalizace));
    }
}

void NavMesh_Postava_V2::NastavChovani() {
    NastavChovani(chovani.chovani.Get());
}

void NavMesh_Postava_V2::NastavChovani(NavMesh_Chovani* noveChovani) {
    // These checks come before the cancellation, so a null behaviour or a disabled agent leaves
    // the running routine alone.
    if (!AgentZapnuty() || !noveChovani) {
        return;
    }
    ZrusChovani();
    // typeid compares the exact dynamic type: a class derived from NavMesh_ChovaniTrasa does not
    // count as a route and ends in the log branch. By then the old behaviour has already been
    // cancelled, so nothing runs. A new kind of behaviour needs its own branch here.
    const std::type_info& typ = typeid(*noveChovani);
    if (typ == typeid(NavMesh_ChovaniTrasa)) {
        StartRoutine(Trasa(static_cast<NavMesh_ChovaniTrasa*>(noveChovani)));
    } else if (typ == typeid(NavMesh_ChovaniNahodneChozeni)) {
        StartRoutine(NahodneChozeni(static_cast<NavMesh_ChovaniNahodneChozeni*>(noveChovani)));
    } else if (typ == typeid(NavMesh_ChovaniUtek)) {
        StartRoutine(Utek(static_cast<NavMesh_ChovaniUtek*>(noveChovani)));
    } else {
        pf::Log("NavMesh_Postava_V2: \"" + Name() + "\": behaviour \"" + noveChovani->Name() + "\" (" +
                noveChovani->TypeName() + ") is not a route, a random walk or a flight; nothing runs");
    }
}

// Stops the routines and clears the mark that a destination was sent; the routines set it again
// with their first SetDestination. The agent itself is not touched here, so stopping it takes
// ZastavPohyb.
void NavMesh_Postava_V2::ZrusChovani() {
    StopAllRoutines();
    cilNastaven = false;
}

void NavMesh_Postava_V2::ZastavPohyb() {
    if (pf::NavMeshAgent* a = Agent()) {
        a->SetStopped(true);
    }
}

void NavMesh_Postava_V2::PokracujPohyb() {
    if (pf::NavMeshAgent* a = Agent()) {
        a->SetStopped(false);
    }
}

void NavMesh_Postava_V2::UkonciPohyb() {
    // Stopping the routines first ensures that none wakes up later to steer an agent that is about
    // to be disabled.
    StopAllRoutines();
    for (pf::Ref<pf::Collider>& c : ukonceni.collider) {
        if (c) {
            c->SetEnabled(false);
        }
    }
    if (pf::NavMeshAgent* a = Agent()) {
        // A disabled agent also makes NastavChovani refuse any new behaviour.
        a->SetEnabled(false);
    }
    pohybUkoncen = true;
    if (ukonceni.tag.aktivni && tr) {
        tr->GetGameObject().SetTag(ukonceni.tag.tag);
    }
    if (ukonceni.zvuk) {
        ukonceni.zvuk->Proved();
    }
}

bool NavMesh_Postava_V2::AgentZapnuty() const {
    const pf::NavMeshAgent* a = Agent();
    return a && a->Enabled();
}

pf::Vector3 NavMesh_Postava_V2::Pozice() const {
    return tr ? tr->Position() : GetTransform().Position();
}

void NavMesh_Postava_V2::HlasNepouzitelnyCil(const NavMesh_ChovaniTrasa& trasa, size_t index,
                                             const char* proc) {
    // The pair of route address and target index identifies a message already logged. Targets are
    // retried at each pass, so without this list the same line would return every time.
    const std::pair<const void*, size_t> klic{&trasa, index};
    if (std::find(nahlaseneCile.begin(), nahlaseneCile.end(), klic) != nahlaseneCile.end()) {
        return;
    }
    nahlaseneCile.push_back(klic);
    pf::Log("<color=red>NavMesh_Postava_V2: \"" + Name() + "\": route \"" + trasa.Name() + "\" target " +
            std::to_string(index) + " " + proc + "; skipped</color>");
}

// Walks the targets in list order, whatever prvni says; another choice only adds a log line. For
// each target the routine finds a position, sets braking, sends the destination and then waits by
// time or by remaining distance. With any other kind of wait it goes straight on to the next
// target.
pf::Routine NavMesh_Postava_V2::Trasa(pf::Ref<NavMesh_ChovaniTrasa> trasa) {
    while (trasa) {
        if (trasa->prvni != CilVyber::Postupne) {
            pf::Log(kNeniDodelano);
        }
        for (size_t i = 0; trasa && i < trasa->cil.size(); ++i) {
            if (trasa->cil[i].deaktivuj) {
                continue;
            }
            // Both references are good only until the first wait, because the route or its lists
            // may change meanwhile. Code after a wait goes through trasa and the index again.
            NavMesh_ChovaniTrasa::PoziceNastaveni& kandidati = trasa->cil[i].pozice;
            std::vector<pf::Ref<pf::Transform>>& seznam = kandidati.pozice;
            pf::Vector3 bod;
            if (kandidati.vyber == PoziceVyber::Nejblizsi) {
                const std::optional<pf::Vector3> nejblizsi = pohyb::NejblizsiBod(seznam, Pozice());
                if (!nejblizsi) {
                    // Refill from the tag for the next pass and skip this target now.
                    seznam.clear();
                    if (kandidati.tag.empty()) {
                        HlasNepouzitelnyCil(*trasa, i, "has no usable point and no tag");
                        continue;
                    }
                    // Copied because the search below repeats across waits.
                    const std::string tag = kandidati.tag;
                    std::vector<pf::Ref<pf::Transform>> nalezene = pohyb::STagem(tag);
                    // The route stands at this target until an object with the tag appears,
                    // looking again every 0.3 s.
                    while (nalezene.empty()) {
                        co_await pf::WaitSeconds{kCekaniNaTag};
                        if (!trasa) {
                            co_return;
                        }
                        nalezene = pohyb::STagem(tag);
                    }
                    trasa->cil[i].pozice.pozice = std::move(nalezene);
                    continue;
                }
                bod = *nejblizsi;
            } else {
                // An empty list gives -1 and leads to the tag lookup. Otherwise the draw covers
                // indices 0 to size - 1, destroyed entries included.
                const int r = seznam.empty() ? -1 : pf::Random::Range(0, static_cast<int>(seznam.size()));
                if (r >= 0 && seznam[static_cast<size_t>(r)]) {
                    bod = seznam[static_cast<size_t>(r)]->Position();
                } else if (kandidati.tag.empty()) {
                    HlasNepouzitelnyCil(*trasa, i,
                                        seznam.empty() ? "has no points and no tag"
                                                       : "picked a destroyed point and has no tag");
                    continue;
                } else {
                    // A destroyed entry is removed when it is drawn, so the list sheds dead
                    // candidates gradually.
                    if (r >= 0) {
                        seznam.erase(seznam.begin() + r);
                    }
                    const std::string tag = kandidati.tag;
                    pf::GameObject* nalezeny = pf::FindWithTag(tag);
                    while (!nalezeny) {
                        co_await pf::WaitSeconds{kCekaniNaTag};
                        if (!trasa) {
                            co_return;
                        }
                        nalezeny = pf::FindWithTag(tag);
                    }
                    // The found object is stored as a candidate for later passes and also serves
                    // as the target of this one.
                    trasa->cil[i].pozice.pozice.emplace_back(&nalezeny->GetTransform());
                    bod = nalezeny->GetTransform().Position();
                }
            }

            // Copied after the lookups and before the next waits, so the leg finishes with its own
            // settings even if the route disappears.
            const NavMesh_ChovaniTrasa::CilNastaveni cil = trasa->cil[i];
            if (pf::NavMeshAgent* a = Agent()) {
                // A target at the same position as the previous one forces braking on; otherwise
                // the target's own setting decides. The scatter is not part of the comparison, so
                // a repeated point is recognised whatever its offset.
                a->autoBraking = bod == predchoziCilovaPozice ? true : cil.autoZastav;
            }
            // One frame passes in any case, so targets that follow each other without a wait are
            // not all sent in the same frame.
            do {
                co_await pf::NextFrame{};
            } while (Agent() && Agent()->PathPending());
            if (AgentZapnuty()) {
                Agent()->SetDestination(bod + pohyb::Rozptyl(cil.pozice.offset));
                cilNastaven = true;
            }
            // Stored without the scatter to match the comparison above, and stored even when a
            // disabled agent received no destination.
            predchoziCilovaPozice = bod;
            const float h = pf::Random::Range(cil.dalsi.hodnota.x, cil.dalsi.hodnota.y);
            if (cil.dalsi.typ == CilTypDalsi::Cas) {
                co_await pf::WaitSeconds{h};
            } else if (cil.dalsi.typ == CilTypDalsi::Vzdalenost) {
                // While the path is pending, the remaining distance does not yet describe this
                // leg.
                while (Agent() && Agent()->PathPending()) {
                    co_await pf::WaitSeconds{kTestCesty};
                }
                co_await pf::WaitSeconds{kRozjezd};
                // With h = 0.5 and checks reading 0.9, 0.6 and 0.3 m, the third check ends the
                // leg. Being tested only every 0.2 s, the agent can come closer than h before the
                // next target is sent. A value of 0 would hold the route here after arrival.
                while (Agent() && Agent()->RemainingDistance() >= h) {
                    co_await pf::WaitSeconds{kTestCesty};
                }
            }
        }
        // The pass may also have ended because the route vanished, so the reference is tested
        // before its cycle settings are read.
        if (!trasa || !trasa->cykly.aktivni) {
            co_return;
        }
        const int pocet = trasa->cykly.pocet;
        // The number counts repeats, not passes: from a count of 0, pocet = 1 allows one repeat
        // and stops after the second pass. Zero repeats without end.
        if (pocet != 0 && pocetProvedenychCyklu >= pocet) {
            co_return;  // also a negative count: one pass only
        }
        ++pocetProvedenychCyklu;
        // Keeps a route with no usable targets from looping endlessly inside one frame.
        co_await pf::NextFrame{};
    }
}

pf::Routine NavMesh_Postava_V2::NahodneChozeni(pf::Ref<NavMesh_ChovaniNahodneChozeni> chozeni) {
    while (chozeni && AgentZapnuty()) {
        const DalsiCilNastaveni dalsi = chozeni->dalsi;
        const float h = pf::Random::Range(dalsi.hodnota.x, dalsi.hodnota.y);
        // A configured centre keeps the walk around one place. Without it each search starts from
        // where the creature stands, so its area drifts along.
        const pf::Vector3 stred = chozeni->hledani.pozice ? chozeni->hledani.pozice->Position() : Pozice();
        const pf::Vector3 bod = pohyb::NahodnyBod(stred, chozeni->hledani.rozsah);
        // Not null here: the loop condition tested the agent and no wait lies in between.
        pf::NavMeshAgent* a = Agent();
        a->autoBraking = chozeni->autoZastav;
        a->SetDestination(bod);
        cilNastaven = true;
        if (dalsi.typ == CilTypDalsi::Cas) {
            co_await pf::WaitSeconds{h};
        } else if (dalsi.typ == CilTypDalsi::Vzdalenost) {
            while (Agent() && Agent()->PathPending()) {
                co_await pf::WaitSeconds{kTestCesty};
            }
            // The distance was drawn once for this leg, so later changes to the behaviour do not
            // affect it.
            while (Agent() && Agent()->RemainingDistance() >= h) {
                co_await pf::WaitSeconds{kTestCesty};
            }
        }
        co_await pf::NextFrame{};
    }
}

// Alternates between watching and running: it waits until the threat is within vzdalenost.utek,
// sends one destination, follows that leg to its end and then measures the threat again. The
// threat's movement during a leg has no effect on that leg.
pf::Routine NavMesh_Postava_V2::Utek(pf::Ref<NavMesh_ChovaniUtek> utek) {
    while (utek && AgentZapnuty()) {
        // The threat is looked up again by tag while it is missing.
        while (utek &&
               (!utek->objekt.objekt ||
                pf::Vector3::Distance(Pozice(), utek->objekt.objekt->Position()) > utek->vzdalenost.utek)) {
            // The behaviour may be destroyed during this wait, so it is tested again before the
            // lookup and by the loop condition.
            co_await pf::WaitSeconds{utek->vzdalenost.opakovaniTestu};
            if (utek && !utek->objekt.objekt && !utek->objekt.tag.empty()) {
                if (pf::GameObject* o = pf::FindWithTag(utek->objekt.tag)) {
                    utek->objekt.objekt = &o->GetTransform();
                }
            }
        }
        // Ends the flight if the behaviour is gone or the agent was disabled while the creature
        // was watching.
        if (!utek || !AgentZapnuty()) {
            co_return;
        }
        // The threat is live at this point: with a live utek, the loop above ends only when the
        // threat exists and is in range, and nothing has waited since.
        const pf::Vector3 hrozba = utek->objekt.objekt->Position();
        const pf::Vector3 ja = Pozice();
        pf::Vector3 bod{hrozba.x + ja.x, ja.y, hrozba.z + ja.z};
        if (pf::Vector3::Distance(bod, predchoziPoint) < kBlizkoUteku) {
            bod = {hrozba.x - ja.x, ja.y, hrozba.z - ja.z};
        }
        predchoziPoint = bod;
        pf::NavMeshAgent* a = Agent();
        a->autoBraking = utek->autoZastav;
        a->SetDestination(bod);
        cilNastaven = true;
        while (Agent() && Agent()->PathPending()) {
            co_await pf::WaitSeconds{kTestCesty};
        }
        // The limit is read from the behaviour at every check, which is why utek is tested here
        // too and why a change takes effect in the middle of a leg.
        while (utek && Agent() && Agent()->RemainingDistance() >= utek->vzdalenost.cil) {
            co_await pf::WaitSeconds{kTestUteku};
        }
        co_await pf::NextFrame{};
    }
}

}  // namespace pondhop
