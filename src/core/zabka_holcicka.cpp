/*
 * Sets up the frog family at the goal and plays its reactions. OnStart asks the level system
 * whether this is the last level, shows the girl or the children accordingly, and hands each child
 * to PripravDite for its random look. It also freezes the speech bubble, which ZobrazBublinku
 * later sets running. AnimaceKonec starts the celebration, with one SkokNahodny routine per child
 * so that they do not jump together.
 */
#include "core/zabka_holcicka.h"

#include "levels/level_system.h"
#include "platform/core/engine_types.h"
#include "platform/core/random.h"
#include "platform/render/render.h"

namespace pondhop {

namespace {
// With draws from 0 to 1 this is about a 20% chance per child; for three children, one is missing
// in about 1 - 0.8 × 0.8 × 0.8 = 49% of cases.
constexpr float kSanceVynechani = 0.8f;  // a draw above this leaves the child out
constexpr float kMaxOtoceni = 20.f;      // degrees either way about the vertical axis
constexpr float kMinMeritko = 0.8f;
constexpr float kMaxMeritko = 1.6f;
constexpr float kMaxZpozdeniKonce = 0.5f;  // seconds, real time

pf::Animator* AnimatorOf(const pf::GameObject& objekt) {
    return objekt.GetComponentInChildren<pf::Animator>(true);
}
}  // namespace

void ZabkaHolcicka::HolcickaNastaveni::Reflect(pf::Fields<HolcickaNastaveni>& f) {
    f.Add("model", &HolcickaNastaveni::model);
}

void ZabkaHolcicka::DetiNastaveni::Reflect(pf::Fields<DetiNastaveni>& f) {
    f.Add("model", &DetiNastaveni::model).Add("material", &DetiNastaveni::material);
}

void ZabkaHolcicka::BublinaNastaveni::Reflect(pf::Fields<BublinaNastaveni>& f) {
    f.Add("animator", &BublinaNastaveni::animator).Add("zvuk", &BublinaNastaveni::zvuk);
}

void ZabkaHolcicka::Reflect(pf::Fields<ZabkaHolcicka>& f) {
    f.Add("holcicka", &ZabkaHolcicka::holcicka)
        .Add("deti", &ZabkaHolcicka::deti)
        .Add("bublina", &ZabkaHolcicka::bublina)
        .Add("zvukKonec", &ZabkaHolcicka::zvukKonec);
}

void ZabkaHolcicka::OnStart() {
    // Speed 0 holds the bubble at its current frame until ZobrazBublinku sets the speed to 1.
    if (bublina.animator) {
        bublina.animator->speed = 0.f;
    }
    const LevelSystem* levely = LevelSystem::instance.Get();
    // Without a level system the level counts as not the last, so the children are shown.
    const bool posledni = levely && levely->PosledniLevel();
    if (holcicka.model) {
        holcicka.model->SetActive(posledni);
    }
    bool vynechano = false;
    for (const pf::Ref<pf::GameObject>& model : deti.model) {
        pf::GameObject* dite = model.Get();
        if (!dite) {
            continue;
        }
        dite->SetActive(!posledni);
        // Once vynechano is set, later high draws have no effect, so at most one child is missing.
        if (pf::Random::Value() > kSanceVynechani && !vynechano) {
            dite->SetActive(false);
            vynechano = true;
        }
        PripravDite(*dite);
    }
}

// Meant to run once per child: turn and scale build on the current values, so two calls could
// scale by up to 1.6 × 1.6 = 2.56.
void ZabkaHolcicka::PripravDite(pf::GameObject& dite) {
    pf::Transform& tr = dite.GetTransform();
    tr.Rotate({0.f, pf::Random::Range(-kMaxOtoceni, kMaxOtoceni), 0.f}, true);
    tr.SetLocalScale(tr.LocalScale() * pf::Random::Range(kMinMeritko, kMaxMeritko));
    if (pf::Animator* animator = AnimatorOf(dite)) {
        // Each of the first two layers gets its own start point; the LayerCount check covers
        // animators with a single layer.
        for (int vrstva = 0; vrstva < 2 && vrstva < animator->LayerCount(); ++vrstva) {
            animator->Restart(vrstva, pf::Random::Value());
        }
    }
    if (deti.material.empty()) {
        return;
    }
    // Relies on the integer Range leaving out its upper end: three materials give the indexes 0 to
    // 2. The empty list has already returned above.
    const pf::AssetRef& volba =
        deti.material[static_cast<size_t>(pf::Random::Range(0, static_cast<int>(deti.material.size())))];
    // One draw per child, so all its renderers get the same material; two children may still draw
    // the same one.
    const pf::MaterialPtr material = pf::LoadMaterial(volba.path);
    for (pf::MeshRenderer* renderer : dite.GetComponentsInChildren<pf::MeshRenderer>(true)) {
        pf::MaterialsOf(*renderer).SetSharedMaterial(material);
    }
}

void ZabkaHolcicka::ZobrazBublinku() {
    if (bublina.animator) {
        bublina.animator->speed = 1.f;
    }
    if (bublina.zvuk) {
        bublina.zvuk->Proved();
    }
}

void ZabkaHolcicka::AnimaceKonec() {
    if (holcicka.model) {
        if (pf::Animator* animator = AnimatorOf(*holcicka.model)) {
            animator->SetTrigger("Konec");
        }
    }
    for (const pf::Ref<pf::GameObject>& dite : deti.model) {
        if (dite) {
            // The routines run side by side, so the last child starts within 0.5 s however many
            // there are.
            StartRoutine(SkokNahodny(AnimatorOf(*dite)));
        }
    }
    if (zvukKonec) {
        zvukKonec->Proved();
    }
}

pf::Routine ZabkaHolcicka::SkokNahodny(pf::Ref<pf::Animator> animator) {
    co_await pf::WaitRealSeconds{pf::Random::Range(0.f, kMaxZpozdeniKonce)};
    // Checked after the wait, since the animator may be gone by then; this also covers a child
    // that had none to begin with.
    if (animator) {
        animator->SetTrigger("Konec");
    }
}

}  // namespace pondhop
