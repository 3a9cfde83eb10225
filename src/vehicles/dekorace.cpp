/*
 * Gives scene objects small automatic behaviours: one object trailing another, random placement,
 * colours and textures, a light driven by a curve, drifting birds, a time-scale setter and objects
 * shown or hidden along with their owner. The components do not call one another; they share only
 * the random helpers at the top. Engine hooks drive them: creation, start and enable hooks do the
 * one-off work, while the follower, the light and the birds also run every frame. Where a
 * component offers Proved, the hooks call it according to its settings and Bind registers it by
 * name. Results are written straight into transforms, materials, lights, UI widgets or the global
 * time scale.
 */
#include "vehicles/dekorace.h"

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace pondhop {

namespace {

// Sorting the bounds first lets a designer enter them in either order: 5 and 2 draw from the same
// span as 2 and 5.
float NahodneMezi(float a, float b) {
    return pf::Random::Range(std::min(a, b), std::max(a, b));
}

// Each axis is drawn on its own, so results fill the whole box between the two corners instead of
// lying on the line that joins them.
pf::Vector3 NahodnyVektor(pf::Vector3 min, pf::Vector3 max) {
    return {NahodneMezi(min.x, max.x), NahodneMezi(min.y, max.y), NahodneMezi(min.z, max.z)};
}

// A random index into a list of `pocet` entries (pocet > 0).
size_t NahodnyIndex(size_t pocet) {
    // Both callers test for an empty list before drawing, which is what keeps pocet above zero
    // here.
    return static_cast<size_t>(pf::Random::Range(0, static_cast<int>(pocet)));
}

}  // namespace

// ---- KopirujTransform ----

void KopirujTransform::Reflect(pf::Fields<KopirujTransform>& f) {
    f.Add("popis", &KopirujTransform::popis)
        .Add("aktivni", &KopirujTransform::aktivni)
        .Add("pozice", &KopirujTransform::pozice)
        .Add("rotace", &KopirujTransform::rotace)
        .Add("lerp", &KopirujTransform::lerp)
        .Add("lerpRychlost", &KopirujTransform::lerpRychlost)
        .Add("najdiRidiciObjekt", &KopirujTransform::najdiRidiciObjekt)
        .Add("ridiciObjektTag", &KopirujTransform::ridiciObjektTag)
        .Add("ridiciObjekt", &KopirujTransform::ridiciObjekt)
        .Add("najdiRizenyObjekt", &KopirujTransform::najdiRizenyObjekt)
        .Add("rizenyObjektTag", &KopirujTransform::rizenyObjektTag)
        .Add("rizenyObjekt", &KopirujTransform::rizenyObjekt)
        .Add("rizenyObjektOffset", &KopirujTransform::rizenyObjektOffset);
}

pf::Transform* KopirujTransform::NastavObjekt(bool najdiPodleTagu, const std::string& tag,
                                              pf::Transform* objekt) {
    if (najdiPodleTagu) {
        if (pf::GameObject* nalezeny = pf::FindWithTag(tag)) {
            return &nalezeny->GetTransform();
        }
    }
    return objekt;
}

void KopirujTransform::OnStart() {
    pf::Transform* vlastni = &GetTransform();
    // The own transform stands in for whichever side has no object assigned, so a component with
    // only a driver set moves the object it sits on. A tag search that finds nothing also ends at
    // this fallback.
    ridiciObjekt =
        NastavObjekt(najdiRidiciObjekt, ridiciObjektTag, ridiciObjekt ? ridiciObjekt.Get() : vlastni);
    rizenyObjekt =
        NastavObjekt(najdiRizenyObjekt, rizenyObjektTag, rizenyObjekt ? rizenyObjekt.Get() : vlastni);
    // This has to follow the lookup above, so that the default pivot is the driven object actually
    // found by tag and not the one assigned before the search.
    if (!rizenyObjektOffset) {
        rizenyObjektOffset = rizenyObjekt;
    }
    if (!najdiRidiciObjekt) {
        ridiciObjektTag.clear();
    }
    if (!najdiRizenyObjekt) {
        rizenyObjektTag.clear();
    }
}

// With a separate pivot that is the parent of the driven object, this fixes the offset between
// them. Say the pivot is at x 0, the driven object at 2 and the driver at 5: the pivot goes to 5
// and drags its child to 7, then the child is put back at 2, an offset of -3. When the driver
// later reaches 6, the child follows to 3. If the pivot is the driven object itself, the second
// write undoes the first and no offset is kept.
void KopirujTransform::NastavOffsetPivotu() {
    pf::Transform* ridici = ridiciObjekt.Get();
    pf::Transform* rizeny = rizenyObjekt.Get();
    pf::Transform* pivot = rizenyObjektOffset.Get();
    if (!ridici || !rizeny || !pivot) {
        return;
    }
    // The world pose must be read before the pivot moves, because a driven object below the pivot
    // is carried along with it.
    const pf::Vector3 p = rizeny->Position();
    const pf::Quaternion q = rizeny->Rotation();
    pivot->SetPositionAndRotation(ridici->Position(), ridici->Rotation());
    rizeny->SetPositionAndRotation(p, q);
}

void KopirujTransform::OnLateUpdate() {
    pf::Transform* ridici = ridiciObjekt.Get();
    pf::Transform* pivot = rizenyObjektOffset.Get();
    if (!ridici || !rizenyObjekt || !pivot) {
        return;
    }
    // Clearing provedeno while inactive makes the next activation align again, so the offset is
    // taken from where the objects stand at that moment.
    if (!aktivni) {
        provedeno = false;
        return;
    }
    if (!provedeno) {
        NastavOffsetPivotu();
        provedeno = true;
    }
    // The share of the remaining distance covered this frame, not a fixed speed: 10 per second at
    // a 0.02 s frame gives 0.2, a fifth of the gap. The pivot therefore slows as it gets close.
    // Without lerp this value is not used and the pivot lands on the driver at once.
    const float t = lerpRychlost * pf::Time::DeltaTime();
    if (pozice) {
        pivot->SetPosition(lerp ? pf::Vector3::Lerp(pivot->Position(), ridici->Position(), t)
                                : ridici->Position());
    }
    if (rotace) {
        pivot->SetRotation(lerp ? pf::Quaternion::Slerp(pivot->Rotation(), ridici->Rotation(), t)
                                : ridici->Rotation());
    }
}

// ---- NahodnaTransformace ----

void NahodnaTransformace::Pozice::Reflect(pf::Fields<Pozice>& f) {
    f.Add("aktivni", &Pozice::aktivni)
        .Add("typ", &Pozice::typ)
        .Add("aditivni", &Pozice::aditivni)
        .Add("minimum", &Pozice::minimum)
        .Add("maximum", &Pozice::maximum);
}
void NahodnaTransformace::Rotace::Reflect(pf::Fields<Rotace>& f) {
    f.Add("aktivni", &Rotace::aktivni)
        .Add("aditivni", &Rotace::aditivni)
        .Add("minimum", &Rotace::minimum)
        .Add("maximum", &Rotace::maximum);
}
void NahodnaTransformace::Velikost::Reflect(pf::Fields<Velikost>& f) {
    f.Add("aktivni", &Velikost::aktivni)
        .Add("aditivni", &Velikost::aditivni)
        .Add("minimum", &Velikost::minimum)
        .Add("maximum", &Velikost::maximum);
}
void NahodnaTransformace::Reflect(pf::Fields<NahodnaTransformace>& f) {
    f.Add("autoProvadeni", &NahodnaTransformace::autoProvadeni)
        .Add("sanceNaProvedeni", &NahodnaTransformace::sanceNaProvedeni)
        .Add("pozice", &NahodnaTransformace::pozice)
        .Add("rotace", &NahodnaTransformace::rotace)
        .Add("velikost", &NahodnaTransformace::velikost)
        .Add("rectTransform", &NahodnaTransformace::rectTransform)
        .Add("transform", &NahodnaTransformace::transform);
}
void NahodnaTransformace::Bind(pf::Methods<NahodnaTransformace>& m) {
    m.Add("Proved", &NahodnaTransformace::Proved);
}

// Each call draws afresh, so several objects handled in one run get different positions.
pf::Vector3 NahodnaTransformace::VratNahodnouPozici() const {
    return NahodnyVektor(pozice.minimum, pozice.maximum);
}
pf::Vector3 NahodnaTransformace::VratNahodnouRotaci() const {
    return NahodnyVektor(rotace.minimum, rotace.maximum);
}
float NahodnaTransformace::VratNahodnouVelikost() const {
    return NahodneMezi(velikost.minimum, velikost.maximum);
}

void NahodnaTransformace::OnCreate() {
    if (autoProvadeni == AutoProvadeni::PriVytvoreni) {
        Proved();
    }
}
void NahodnaTransformace::OnStart() {
    spusteno = true;
    // PriSpusteni and PriZapnuti act alike here; they differ only in OnEnable, which repeats the
    // run for PriZapnuti alone.
    if (autoProvadeni == AutoProvadeni::PriSpusteni || autoProvadeni == AutoProvadeni::PriZapnuti) {
        Proved();
    }
}
void NahodnaTransformace::OnEnable() {
    // The first enable is covered by OnStart; later ones re-run with "every enable".
    if (spusteno && autoProvadeni == AutoProvadeni::PriZapnuti) {
        Proved();
    }
}

void NahodnaTransformace::Proved() {
    // One roll decides for the whole run, not per object. With 0.25, a draw of 0.6 leaves
    // everything as it is and a draw of 0.1 goes on. Values of 0 or below and 1 or above skip the
    // roll and always go on, so 0 does not switch the component off; autoProvadeni does that for
    // the automatic runs.
    if (sanceNaProvedeni > 0.f && sanceNaProvedeni < 1.f && pf::Random::Value() > sanceNaProvedeni) {
        return;
    }
    // UI rectangles take a new anchored position only. The early return means the rotation and
    // size settings and aditivni have no effect in this mode.
    if (pozice.typ == 0) {
        if (rectTransform.empty()) {
            rectTransform.emplace_back(GetComponent<pf::RectTransform>());
        }
        for (const pf::Ref<pf::RectTransform>& r : rectTransform) {
            if (r && pozice.aktivni) {
                r->SetAnchoredPosition3D(VratNahodnouPozici());
            }
        }
        return;
    }
    // The own transform is added to the list itself, so later runs find it there and do not add it
    // again.
    if (transform.empty()) {
        transform.emplace_back(&GetTransform());
    }
    for (const pf::Ref<pf::Transform>& ref : transform) {
        pf::Transform* t = ref.Get();
        if (!t) {
            continue;
        }
        if (pozice.aktivni) {
            const pf::Vector3 v = VratNahodnouPozici();
            // Additive draws build on the current local position, so repeated runs add up and the
            // object can wander beyond minimum and maximum. Otherwise the draw replaces the
            // position and stays within them.
            t->SetLocalPosition(pozice.aditivni ? t->LocalPosition() + v : v);
        }
        if (rotace.aktivni) {
            const pf::Quaternion q = pf::Quaternion::Euler(VratNahodnouRotaci());
            // Multiplying on the right turns the object about its own, already rotated axes
            // instead of its parent's.
            t->SetLocalRotation(rotace.aditivni ? t->LocalRotation() * q : q);
        }
        if (velikost.aktivni) {
            // A single draw serves all three axes. Additive mode adds it to each of them: a scale
            // of (1, 2, 1) with a draw of 0.5 becomes (1.5, 2.5, 1.5), which alters the
            // proportions, while replacing gives a uniform scale.
            const float r = VratNahodnouVelikost();
            const pf::Vector3 s{r, r, r};
            t->SetLocalScale(velikost.aditivni ? t->LocalScale() + s : s);
        }
    }
}

// ---- NahodnaBarva ----

void NahodnaBarva::MeshRendererIndex::Reflect(pf::Fields<MeshRendererIndex>& f) {
    f.Add("indexMaterialu", &MeshRendererIndex::indexMaterialu)
        .Add("meshRenderer", &MeshRendererIndex::meshRenderer);
}
void NahodnaBarva::MaterialBarva::Reflect(pf::Fields<MaterialBarva>& f) {
    f.Add("barva", &MaterialBarva::barva)
        .Add("zmenMeshRenderer", &MaterialBarva::zmenMeshRenderer)
        .Add("meshRenderer", &MaterialBarva::meshRenderer)
        .Add("zmenMaterial", &MaterialBarva::zmenMaterial)
        .Add("material", &MaterialBarva::material);
}
void NahodnaBarva::Reflect(pf::Fields<NahodnaBarva>& f) {
    f.Add("aktivni", &NahodnaBarva::aktivni).Add("materialBarva", &NahodnaBarva::materialBarva);
}

// Runs once, at creation. Entries are handled in list order, so when two of them name the same
// material, the later colour stays.
void NahodnaBarva::OnCreate() {
    if (!aktivni) {
        return;
    }
    for (size_t i = 0; i < materialBarva.size(); ++i) {
        const MaterialBarva& mb = materialBarva[i];
        if (mb.barva.empty()) {
            pf::Log("NahodnaBarva: \"" + Name() + "\" materialBarva[" + std::to_string(i) +
                    "] has no colours; skipped");
            continue;
        }
        // Drawn once per entry and used for all its renderers and materials, so parts listed
        // together match in colour. Parts that should differ need separate entries.
        const pf::Color barva = mb.barva[NahodnyIndex(mb.barva.size())];
        if (mb.zmenMeshRenderer) {
            for (const MeshRendererIndex& r : mb.meshRenderer) {
                if (pf::MeshRenderer* renderer = r.meshRenderer.Get()) {
                    pf::MaterialsOf(*renderer).Material(r.indexMaterialu).color = barva;
                }
            }
        }
        if (mb.zmenMaterial) {
            for (const pf::AssetRef& m : mb.material) {
                if (m) {
                    pf::LoadMaterial(m.path)->color = barva;
                }
            }
        }
    }
}

// ---- NahodnaTextura ----

void NahodnaTextura::Reflect(pf::Fields<NahodnaTextura>& f) {
    f.Add("autoProved", &NahodnaTextura::autoProved)
        .Add("textura", &NahodnaTextura::textura)
        .Add("sprite", &NahodnaTextura::sprite)
        .Add("indexMaterialu", &NahodnaTextura::indexMaterialu)
        .Add("meshRenderer", &NahodnaTextura::meshRenderer)
        .Add("meshRenderers", &NahodnaTextura::meshRenderers)
        .Add("spriteRenderer", &NahodnaTextura::spriteRenderer)
        .Add("rawImage", &NahodnaTextura::rawImage)
        .Add("image", &NahodnaTextura::image);
}
void NahodnaTextura::Bind(pf::Methods<NahodnaTextura>& m) {
    m.Add("Proved", &NahodnaTextura::Proved);
}

void NahodnaTextura::OnCreate() {
    if (autoProved) {
        Proved();
    }
}

void NahodnaTextura::Proved() {
    // The first target present wins: renderer, renderers, sprite renderer, raw image, image.
    if (!meshRenderer && meshRenderers.empty() && !spriteRenderer && !rawImage && !image) {
        return;
    }
    // This must pick the list that suits the target chosen by the chain below, in the same
    // priority. With both a sprite renderer and a raw image set, the sprite renderer wins there,
    // so the sprite list is needed here. A change to the order in one place has to be made in the
    // other.
    const bool texturou = meshRenderer || !meshRenderers.empty() || (!spriteRenderer && rawImage);
    const std::vector<pf::AssetRef>& seznam = texturou ? textura : sprite;
    if (seznam.empty()) {
        pf::Log(std::string("NahodnaTextura: \"") + Name() + "\" has no " +
                (texturou ? "textures" : "sprites") + "; skipped");
        return;
    }
    // One pick is shared by all of meshRenderers, so they end up with the same texture.
    const pf::AssetRef& vybrana = seznam[NahodnyIndex(seznam.size())];
    if (pf::MeshRenderer* r = meshRenderer.Get()) {
        pf::MaterialsOf(*r).Material(indexMaterialu).mainTexture = vybrana.path;
    } else if (!meshRenderers.empty()) {
        for (const pf::Ref<pf::MeshRenderer>& ref : meshRenderers) {
            if (ref) {
                pf::MaterialsOf(*ref).Material(indexMaterialu).mainTexture = vybrana.path;
            }
        }
    } else if (pf::SpriteRenderer* s = spriteRenderer.Get()) {
        s->sprite = vybrana;
    } else if (pf::RawImage* raw = rawImage.Get()) {
        raw->texture = vybrana;
    } else if (pf::Image* img = image.Get()) {
        img->sprite = vybrana;
    }
}

// ---- SvetloAnimace ----

void SvetloAnimace::Reflect(pf::Fields<SvetloAnimace>& f) {
    f.Add("sanceNaSpusteni", &SvetloAnimace::sanceNaSpusteni)
        .Add("nahodnyStart", &SvetloAnimace::nahodnyStart)
        .Add("cyklus", &SvetloAnimace::cyklus)
        .Add("intenzitaNasobic", &SvetloAnimace::intenzitaNasobic)
        .Add("rychlost", &SvetloAnimace::rychlost)
        .Add("svetlo", &SvetloAnimace::svetlo);
}

void SvetloAnimace::OnStart() {
    if (!svetlo) {
        svetlo = GetComponent<pf::Light>();
    }
    // With a chance of 0.3, only draws below 0.3 start the animation. When the roll fails, bezi
    // stays false and the light keeps its own intensity.
    if (!svetlo || !(pf::Random::Value() < sanceNaSpusteni)) {
        return;
    }
    svetloPrubehDelka = intenzitaNasobic.Length();
    // The base intensity is saved before OnUpdate starts overwriting it. Each frame multiplies
    // this base and not the last result: a base of 2 under a curve value of 0.5 stays at 1 instead
    // of halving every frame.
    puvodniIntenzita = svetlo->intensity;
    // A random starting point keeps lights that share the same curve from flickering in step.
    cas = nahodnyStart ? pf::Random::Range(0.f, svetloPrubehDelka) : 0.f;
    bezi = true;
}

void SvetloAnimace::OnUpdate() {
    pf::Light* l = svetlo.Get();
    if (!bezi || !l) {
        return;
    }
    // The curve is read before the time advances, so the first frame shows the exact starting
    // point.
    l->intensity = puvodniIntenzita * intenzitaNasobic.Evaluate(cas);
    cas += pf::Time::DeltaTime() * rychlost;
    if (cas >= svetloPrubehDelka) {
        if (cyklus) {
            // Any overshoot is dropped: on a curve 1 s long, reaching 1.03 restarts at 0, not at
            // 0.03.
            cas = 0.f;
        } else {
            bezi = false;  // the last intensity stays
        }
    }
}

// ---- Ptaci ----

void Ptaci::Reflect(pf::Fields<Ptaci>& f) {
    f.Add("posun", &Ptaci::posun);
}

// Runs on every enable, so a flock that is switched off and on again gets new starting points and
// sizes.
void Ptaci::OnEnable() {
    for (pf::Animator* a : GetGameObject().GetComponentsInChildren<pf::Animator>()) {
        a->Restart(0, pf::Random::Value());
        // The scale is set outright, not multiplied into the old one, so repeated enables never
        // shrink the birds below 0.8.
        const float s = pf::Random::Range(0.8f, 1.f);
        a->GetTransform().SetLocalScale({s, s, s});
    }
}

void Ptaci::OnUpdate() {
    GetTransform().Translate(posun * pf::Time::DeltaTime());
}

// ---- TimescaleManager ----

void TimescaleManager::Reflect(pf::Fields<TimescaleManager>& f) {
    f.Add("autoProvadeni", &TimescaleManager::autoProvadeni).Add("timeScale", &TimescaleManager::timeScale);
}
void TimescaleManager::Bind(pf::Methods<TimescaleManager>& m) {
    // Proved is overloaded, so the cast is needed to select the version without arguments, which
    // applies the timeScale field.
    m.Add("Proved", static_cast<void (TimescaleManager::*)()>(&TimescaleManager::Proved));
}
void TimescaleManager::Proved(float timeScaleOverride) {
    // The time scale is global and this component does not restore it, so the value holds until
    // something else sets it. It also affects the frame times the animations above rely on.
    pf::Time::SetTimeScale(timeScaleOverride);
}
void TimescaleManager::OnCreate() {
    if (autoProvadeni == AutoProvadeni::PriVytvoreni) {
        Proved();
    }
}
void TimescaleManager::OnStart() {
    if (autoProvadeni == AutoProvadeni::PriSpusteni) {
        Proved();
    }
}

// ---- SynchronizujObjekty ----

void SynchronizujObjekty::Reflect(pf::Fields<SynchronizujObjekty>& f) {
    f.Add("priZapnuti", &SynchronizujObjekty::priZapnuti)
        .Add("priVypnuti", &SynchronizujObjekty::priVypnuti)
        .Add("opacneChovani", &SynchronizujObjekty::opacneChovani)
        .Add("objekt", &SynchronizujObjekty::objekt);
}
void SynchronizujObjekty::Nastav(bool stav) {
    for (const pf::Ref<pf::GameObject>& o : objekt) {
        if (o) {
            // The comparison flips the state when opacneChovani is set: enabling passes true, and
            // true != true gives false, so the objects are hidden; disabling then shows them.
            o->SetActive(stav != opacneChovani);
        }
    }
}
void SynchronizujObjekty::OnEnable() {
    if (priZapnuti) {
        Nastav(true);
    }
}
void SynchronizujObjekty::OnDisable() {
    // With priVypnuti off, the objects keep the state they had when this component was disabled.
    if (priVypnuti) {
        Nastav(false);
    }
}

}  // namespace pondhop
