/*
 * Drives a creature's agent from a manager's settings. OnCreate has to resolve the agent, its
 * transform and the manager first, because OnStart then picks the route or the random walk and
 * starts it as a routine. That routine sends destinations over many frames, while OnUpdate
 * separately turns the object, feeds the animator and can stop the agent. Starting a movement
 * stops the previous one, so the two kinds never compete for the destination. The manager can
 * vanish during a wait, so the routines test their reference again before using it.
 */
#include "characters/nav_mesh_postava.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/random.h"

namespace pondhop {

namespace {
constexpr float kCekaniNaTag = 0.3f;  // s between looks for a tagged route point
constexpr float kTestCesty = 0.2f;    // s between checks of the path left
constexpr float kRozjezd = 0.4f;      // s a route leg walks before its distance counts
}  // namespace

void NavMesh_Postava::ManagerNastaveni::Reflect(pf::Fields<ManagerNastaveni>& f) {
    f.Add("tag", &ManagerNastaveni::tag).Add("manager", &ManagerNastaveni::manager);
}

void NavMesh_Postava::RychlostNastaveni::Reflect(pf::Fields<RychlostNastaveni>& f) {
    f.Add("rychlostAgenta", &RychlostNastaveni::rychlostAgenta).Add("nasobic", &RychlostNastaveni::nasobic);
}

void NavMesh_Postava::AnimaceNastaveni::Reflect(pf::Fields<AnimaceNastaveni>& f) {
    f.Add("pohybFloat", &AnimaceNastaveni::pohybFloat)
        .Add("normalizace", &AnimaceNastaveni::normalizace)
        .Add("rychlost", &AnimaceNastaveni::rychlost)
        .Add("animator", &AnimaceNastaveni::animator);
}

void NavMesh_Postava::AgentNastaveni::Reflect(pf::Fields<AgentNastaveni>& f) {
    f.Add("rychlost", &AgentNastaveni::rychlost)
        .Add("inteligentniAutoBraking", &AgentNastaveni::inteligentniAutoBraking)
        .Add("stopAgentVCili", &AgentNastaveni::stopAgentVCili)
        .Add("stopVzdalenost", &AgentNastaveni::stopVzdalenost)
        .Add("navMeshAgent", &AgentNastaveni::navMeshAgent);
}

void NavMesh_Postava::UkonceniNastaveni::Reflect(pf::Fields<UkonceniNastaveni>& f) {
    f.Add("zmenTagPoUkonceni", &UkonceniNastaveni::zmenTagPoUkonceni)
        .Add("novyTagPoUkonceni", &UkonceniNastaveni::novyTagPoUkonceni)
        .Add("zvuk", &UkonceniNastaveni::zvuk)
        .Add("collider", &UkonceniNastaveni::collider);
}

void NavMesh_Postava::Reflect(pf::Fields<NavMesh_Postava>& f) {
    f.Add("manager", &NavMesh_Postava::manager)
        .Add("animace", &NavMesh_Postava::animace)
        .Add("manualniOtaceni", &NavMesh_Postava::manualniOtaceni)
        .Add("agent", &NavMesh_Postava::agent)
        .Add("ukonceni", &NavMesh_Postava::ukonceni);
}

void NavMesh_Postava::Bind(pf::Methods<NavMesh_Postava>& m) {
    // NastavChovani is overloaded, so the cast is needed to select the version without arguments.
    m.Add("NastavChovani", static_cast<void (NavMesh_Postava::*)()>(&NavMesh_Postava::NastavChovani))
        .Add("ZastavPohyb", &NavMesh_Postava::ZastavPohyb)
        .Add("PokracujPohyb", &NavMesh_Postava::PokracujPohyb)
        .Add("UkonciPohyb", &NavMesh_Postava::UkonciPohyb);
}

void NavMesh_Postava::OnCreate() {
    if (!agent.navMeshAgent) {
        agent.navMeshAgent = GetComponent<pf::NavMeshAgent>();
    }
    pf::NavMeshAgent* a = Agent();
    if (!a) {
        pf::Log("NavMesh_Postava: \"" + Name() + "\" has no NavMeshAgent; it stands still");
    }
    // Position, turning and the final tag change apply to the agent's object, which need not be
    // the one holding this component.
    tr = a ? &a->GetTransform() : &GetTransform();
    // An assigned manager wins, then the one on the tagged object; if the tag yields none, the
    // scene-wide search below still runs.
    if (!manager.manager && manager.tag != kVypnuto) {
        if (pf::GameObject* o = pf::FindWithTag(manager.tag)) {
            manager.manager = o->GetComponent<NavMesh_Manager>();
        }
    }
    if (!manager.manager) {
        manager.manager = pf::FindObjectOfType<NavMesh_Manager>();
    }
    // One draw serves both agent and animation. Without an agent the factor is 1, which leaves
    // only nasobic to change the animation speed.
    const float k = a ? pohyb::RozhodRychlost(*a, agent.rychlost) : 1.f;
    if (animace.animator && animace.pohybFloat != kVypnuto) {
        pohyb::RozhodAnimaci(*animace.animator, k, animace.rychlost.rychlostAgenta, animace.rychlost.nasobic);
    }
    // With its own rotation left on, the agent would compete with OtocManualne for the same
    // transform.
    if (manualniOtaceni.aktivni && a) {
        a->updateRotation = false;
    }
}

void NavMesh_Postava::OnStart() {
    NastavChovani();
}

void NavMesh_Postava::OnUpdate() {
    if (pohybUkoncen) {
        return;
    }
    pf::NavMeshAgent* a = Agent();
    if (!a) {
        return;
    }
    if (manualniOtaceni.aktivni && tr) {
        pohyb::OtocManualne(*tr, *a, manualniOtaceni, prevLoc);
    }
    if (animace.animator && animace.pohybFloat != kVypnuto) {
        animace.animator->SetFloat(animace.pohybFloat, pohyb::RychlostChuze(*a, animace.normalizace));
    }
    if (agent.stopAgentVCili) {
        // The flag is written both ways every frame, so the agent moves again as soon as a new
        // destination puts the remaining distance above stopVzdalenost.
        a->SetStopped(a->RemainingDistance() <= agent.stopVzdalenost);
    }
}

void NavMesh_Postava::NastavChovani() {
    if (NavMesh_Manager* m = Manager()) {
        NastavChovani(m->typChovani, m);
    }
}

void NavMesh_Postava::NastavChovani(TypChovani noveChovani) {
    NastavChovani(noveChovani, Manager());
}

// Only the settings come from novyManager. The choice between route and walk still comes from the
// configured manager, and without one the call does nothing.
void NavMesh_Postava::NastavChovani(NavMesh_Manager* novyManager) {
    if (NavMesh_Manager* m = Manager()) {
        NastavChovani(m->typChovani, novyManager);
    }
}

void NavMesh_Postava::NastavChovani(TypChovani chovani, NavMesh_Manager* m) {
    // Refusing before StopAllRoutines means that a rejected call leaves the current movement
    // running.
    if (!AgentZapnuty() || !m) {
        return;
    }
    StopAllRoutines();
    if (chovani == TypChovani::Trasa) {
        StartRoutine(Trasa(m));
    } else {
        StartRoutine(NahodneChozeni(m));
    }
}

void NavMesh_Postava::ZastavPohyb() {
    if (pf::NavMeshAgent* a = Agent()) {
        a->SetStopped(true);
    }
}

void NavMesh_Postava::PokracujPohyb() {
    if (pf::NavMeshAgent* a = Agent()) {
        a->SetStopped(false);
    }
}

// Ends movement for good: routines stop first so that none can send another destination, then the
// agent is disabled, which makes later NastavChovani calls return early. Clearing the flag through
// SetPohybUkoncen brings back only the per-frame work, because the agent stays disabled.
void NavMesh_Postava::UkonciPohyb() {
    StopAllRoutines();
    for (pf::Ref<pf::Collider>& c : ukonceni.collider) {
        if (c) {
            c->SetEnabled(false);
        }
    }
    if (pf::NavMeshAgent* a = Agent()) {
        a->SetEnabled(false);
    }
    pohybUkoncen = true;
    if (ukonceni.zmenTagPoUkonceni && tr) {
        tr->GetGameObject().SetTag(ukonceni.novyTagPoUkonceni);
    }
    if (ukonceni.zvuk) {
        ukonceni.zvuk->Proved();
    }
}

bool NavMesh_Postava::AgentZapnuty() const {
    const pf::NavMeshAgent* a = Agent();
    return a && a->Enabled();
}

pf::Vector3 NavMesh_Postava::Pozice() const {
    return tr ? tr->Position() : GetTransform().Position();
}

// Logs a given manager and point index once per creature, so a cycling route does not repeat the
// message at each pass. The manager's address serves only as a comparison key and is never
// followed.
void NavMesh_Postava::HlasNepouzitelnyBod(const NavMesh_Manager& m, size_t index, const char* proc) {
    const std::pair<const void*, size_t> klic{&m, index};
    if (std::find(nahlaseneBody.begin(), nahlaseneBody.end(), klic) != nahlaseneBody.end()) {
        return;
    }
    nahlaseneBody.push_back(klic);
    pf::Log("<color=red>NavMesh_Postava: \"" + Name() + "\": manager \"" + m.Name() + "\" point " +
            std::to_string(index) + " " + proc + "; skipped</color>");
}

// Each turn of the outer loop is one pass over the points. A point is first resolved to a
// position, then sent to the agent, and then the routine waits by time or by remaining distance
// before taking the next.
pf::Routine NavMesh_Postava::Trasa(pf::Ref<NavMesh_Manager> m) {
    while (m) {
        if (m->trasa.prvniBod != VyberBodu::Postupne) {
            pf::Log(kNeniDodelano);
        }
        // A route walked once keeps braking on for all its legs; a cycling route decides it point
        // by point further down.
        if (agent.inteligentniAutoBraking && !m->trasa.cyklujTrasu && Agent()) {
            Agent()->autoBraking = true;
        }
        for (size_t i = 0; m && i < m->trasa.body.size(); ++i) {
            if (m->trasa.body[i].deaktivuj) {
                continue;
            }
            // This reference is used only before the first wait. After a wait the list is reached
            // through m again, and the tag is copied because it is needed across those waits.
            std::vector<pf::Ref<pf::Transform>>& seznam = m->trasa.body[i].pozice;
            const std::string tag = m->trasa.body[i].poziceTag;
            pf::Vector3 bod;
            if (m->trasa.body[i].vyberPozice == VyberPozice::Nejblizsi) {
                const std::optional<pf::Vector3> nejblizsi = pohyb::NejblizsiBod(seznam, Pozice());
                if (!nejblizsi) {
                    // No entry is alive and in range, so the whole list is replaced from the tag.
                    // The new entries are first used on the next pass, as this point is skipped
                    // once they are stored.
                    seznam.clear();
                    if (tag.empty()) {
                        HlasNepouzitelnyBod(*m, i, "has no usable point and no tag");
                        continue;
                    }
                    std::vector<pf::Ref<pf::Transform>> nalezene = pohyb::STagem(tag);
                    while (nalezene.empty()) {
                        co_await pf::WaitSeconds{kCekaniNaTag};
                        if (!m) {
                            co_return;
                        }
                        nalezene = pohyb::STagem(tag);
                    }
                    m->trasa.body[i].pozice = std::move(nalezene);
                    continue;
                }
                bod = *nejblizsi;
            } else {
                // The value -1 marks an empty list. The upper bound has to be exclusive, since the
                // result is used directly as an index.
                const int r = seznam.empty() ? -1 : pf::Random::Range(0, static_cast<int>(seznam.size()));
                if (r >= 0 && seznam[static_cast<size_t>(r)]) {
                    bod = seznam[static_cast<size_t>(r)]->Position();
                } else if (tag.empty()) {
                    HlasNepouzitelnyBod(*m, i,
                                        seznam.empty() ? "has no points and no tag"
                                                       : "picked a destroyed point and has no tag");
                    continue;
                } else {
                    // Only the destroyed entry that was drawn is dropped; the other candidates
                    // stay.
                    if (r >= 0) {
                        seznam.erase(seznam.begin() + r);
                    }
                    pf::GameObject* nalezeny = pf::FindWithTag(tag);
                    while (!nalezeny) {
                        co_await pf::WaitSeconds{kCekaniNaTag};
                        if (!m) {
                            co_return;
                        }
                        nalezeny = pf::FindWithTag(tag);
                    }
                    // Unlike the nearest-point branch, the object found here is walked to in this
                    // same pass, and it joins the list for later ones.
                    m->trasa.body[i].pozice.emplace_back(&nalezeny->GetTransform());
                    bod = nalezeny->GetTransform().Position();
                }
            }

            // A copy, because the settings are read after waits during which the manager may be
            // destroyed.
            const NavMesh_Manager::Body b = m->trasa.body[i];
            const pf::Vector3 cil = bod + pohyb::Rozptyl(b.poziceOffset);
            // On a cycling route the agent brakes only when the target repeats the previous one.
            // The comparison includes the scatter, so a repeated point matches when its
            // poziceOffset is 0.
            if (agent.inteligentniAutoBraking && m->trasa.cyklujTrasu && Agent()) {
                Agent()->autoBraking = cil == predchoziCilovaPozice;
            }
            // Waits at least one frame, and longer while an earlier path is still being computed,
            // before the destination is replaced.
            do {
                co_await pf::NextFrame{};
            } while (Agent() && Agent()->PathPending());
            if (AgentZapnuty()) {
                Agent()->SetDestination(cil);
            }
            predchoziCilovaPozice = cil;
            const float h = pf::Random::Range(b.dalsiBod.x, b.dalsiBod.y);
            if (b.dalsiBodTyp == DalsiBodTyp::Cas) {
                co_await pf::WaitSeconds{h};
            } else if (b.dalsiBodTyp == DalsiBodTyp::Vzdalenost) {
                while (Agent() && Agent()->PathPending()) {
                    co_await pf::WaitSeconds{kTestCesty};
                }
                co_await pf::WaitSeconds{kRozjezd};
                // With h = 1 and checks reading 1.3 m and then 0.9 m, the leg ends at the second
                // check. The range has to stay above 0, because an agent that has arrived still
                // satisfies a distance of at least 0.
                while (Agent() && Agent()->RemainingDistance() >= h) {
                    co_await pf::WaitSeconds{kTestCesty};
                }
            }
        }
        if (!m || !m->trasa.cyklujTrasu) {
            co_return;
        }
        const int pocet = m->trasa.pocetCyklu;
        // The count limits repeats after the first pass: from a count of 0, pocetCyklu = 2 lets
        // the checks at 0 and 1 through and ends at 2, after three passes. Zero means no limit.
        if (pocet != 0 && pocetProvedenychCyklu >= pocet) {
            co_return;
        }
        ++pocetProvedenychCyklu;
        // Without this wait, a cycling route whose points are all switched off would loop forever
        // within one frame.
        co_await pf::NextFrame{};
    }
}

// Runs until the manager is gone or the agent is disabled, both tested between legs.
pf::Routine NavMesh_Postava::NahodneChozeni(pf::Ref<NavMesh_Manager> m) {
    while (m && AgentZapnuty()) {
        // The settings are copied for each leg, so changes in the manager take effect from the
        // next one.
        const NavMesh_Manager::NahodneChozeniNastaveni n = m->nahodneChozeni;
        const float h = pf::Random::Range(n.dalsiPozice.x, n.dalsiPozice.y);
        // The agent needs no check here: the loop condition has just tested it and nothing has
        // waited since.
        Agent()->SetDestination(pohyb::NahodnyBod(Pozice(), n.rozsahHledani));
        if (n.dalsiPoziceTyp == DalsiBodTyp::Cas) {
            co_await pf::WaitSeconds{h};
        } else if (n.dalsiPoziceTyp == DalsiBodTyp::Vzdalenost) {
            while (Agent() && Agent()->PathPending()) {
                co_await pf::WaitSeconds{kTestCesty};
            }
            while (Agent() && Agent()->RemainingDistance() >= h) {
                co_await pf::WaitSeconds{kTestCesty};
            }
        }
        // Gives up the frame even when neither wait above applied, which keeps the loop from
        // spinning.
        co_await pf::NextFrame{};
    }
}

}  // namespace pondhop
