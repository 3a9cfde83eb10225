#pragma once
// Decoration components placed by level designers: following another
// object, random placement, colour and texture, flickering lights, drifting
// birds, a time-scale setter and a visibility mirror. Random draws use the
// run's seeded generator.

#include <string>
#include <vector>

#include "platform/core/curve.h"
#include "platform/core/engine_types.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"
#include "platform/render/animator.h"
#include "platform/render/render.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

// When a component runs its `Proved`: 0 off, 1 at creation, 2 when first enabled, 3 on every enable.
enum class AutoProvadeni : int32_t { Vypnuto = 0, PriVytvoreni = 1, PriSpusteni = 2, PriZapnuti = 3 };
inline constexpr pf::EnumEntry<AutoProvadeni> kAutoProvadeniNames[] = {
    {"Vypnuto", AutoProvadeni::Vypnuto},
    {"PriVytvoreni", AutoProvadeni::PriVytvoreni},
    {"PriSpusteni", AutoProvadeni::PriSpusteni},
    {"PriZapnuti", AutoProvadeni::PriZapnuti}};
constexpr std::span<const pf::EnumEntry<AutoProvadeni>> EnumNames(AutoProvadeni) {
    return kAutoProvadeniNames;
}

// Moves a pivot (`rizenyObjektOffset`, by default the driven object) onto a
// driver object late in every frame, position and/or rotation, optionally
// eased. The first active frame aligns the pivot and puts the driven object
// back where it was, so it keeps its offset from the pivot.
class KopirujTransform : public pf::Component {
public:
    std::string popis;
    bool aktivni = false;
    bool pozice = true;
    bool rotace = true;
    bool lerp = false;
    float lerpRychlost = 10.f;  // easing per second
    bool najdiRidiciObjekt = false;
    std::string ridiciObjektTag = "Player";
    pf::Ref<pf::Transform> ridiciObjekt;
    bool najdiRizenyObjekt = false;
    std::string rizenyObjektTag = "Zbran";
    pf::Ref<pf::Transform> rizenyObjekt;
    pf::Ref<pf::Transform> rizenyObjektOffset;
    bool provedeno = false;

    // The object with `tag` when `najdiPodleTagu` and one exists, else `objekt`.
    static pf::Transform* NastavObjekt(bool najdiPodleTagu, const std::string& tag, pf::Transform* objekt);
    // Aligns the pivot with the driver and puts the driven object back.
    void NastavOffsetPivotu();

    void OnStart() override;
    void OnLateUpdate() override;
    static void Reflect(pf::Fields<KopirujTransform>& f);
};

class NahodnaTransformace : public pf::Component {
public:
    struct Pozice {
        bool aktivni = false;
        int32_t typ = 1;  // 0 UI rectangles (anchored position), 1 ordinary objects
        bool aditivni = false;
        pf::Vector3 minimum;
        pf::Vector3 maximum;
        static void Reflect(pf::Fields<Pozice>& f);
    };
    struct Rotace {
        bool aktivni = false;
        bool aditivni = false;
        pf::Vector3 minimum;  // Euler degrees
        pf::Vector3 maximum;
        static void Reflect(pf::Fields<Rotace>& f);
    };
    struct Velikost {
        bool aktivni = false;
        bool aditivni = false;
        float minimum = 1.f;
        float maximum = 1.f;
        static void Reflect(pf::Fields<Velikost>& f);
    };

    AutoProvadeni autoProvadeni = AutoProvadeni::Vypnuto;
    float sanceNaProvedeni = 1.f;  // applies only strictly between 0 and 1
    Pozice pozice;
    Rotace rotace;
    Velikost velikost;
    std::vector<pf::Ref<pf::RectTransform>> rectTransform;  // empty = the own one
    std::vector<pf::Ref<pf::Transform>> transform;          // empty = the own one

    void Proved();
    pf::Vector3 VratNahodnouPozici() const;
    pf::Vector3 VratNahodnouRotaci() const;
    float VratNahodnouVelikost() const;

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    static void Reflect(pf::Fields<NahodnaTransformace>& f);
    static void Bind(pf::Methods<NahodnaTransformace>& m);

private:
    bool spusteno = false;
};

class NahodnaBarva : public pf::Component {
public:
    struct MeshRendererIndex {
        int32_t indexMaterialu = 0;
        pf::Ref<pf::MeshRenderer> meshRenderer;
        static void Reflect(pf::Fields<MeshRendererIndex>& f);
    };
    struct MaterialBarva {
        std::vector<pf::Color> barva;
        bool zmenMeshRenderer = true;  // own copies on these renderers
        std::vector<MeshRendererIndex> meshRenderer;
        bool zmenMaterial = false;  // shared materials: every user changes
        std::vector<pf::AssetRef> material;
        static void Reflect(pf::Fields<MaterialBarva>& f);
    };

    bool aktivni = true;
    std::vector<MaterialBarva> materialBarva;

    void OnCreate() override;
    static void Reflect(pf::Fields<NahodnaBarva>& f);
};

class NahodnaTextura : public pf::Component {
public:
    bool autoProved = true;
    std::vector<pf::AssetRef> textura;
    std::vector<pf::AssetRef> sprite;
    int32_t indexMaterialu = 0;
    pf::Ref<pf::MeshRenderer> meshRenderer;
    std::vector<pf::Ref<pf::MeshRenderer>> meshRenderers;
    pf::Ref<pf::SpriteRenderer> spriteRenderer;
    pf::Ref<pf::RawImage> rawImage;
    pf::Ref<pf::Image> image;

    // The first target present gets a random texture or sprite.
    void Proved();

    void OnCreate() override;
    static void Reflect(pf::Fields<NahodnaTextura>& f);
    static void Bind(pf::Methods<NahodnaTextura>& m);
};

// Multiplies a light's intensity by a curve over time, looping or once.
class SvetloAnimace : public pf::Component {
public:
    float sanceNaSpusteni = 1.f;
    bool nahodnyStart = true;
    bool cyklus = true;
    pf::Curve intenzitaNasobic;  // over seconds
    float rychlost = 1.f;
    pf::Ref<pf::Light> svetlo;  // empty = the own light
    float svetloPrubehDelka = 0.f;
    float puvodniIntenzita = 0.f;
    float cas = 0.f;
    bool bezi = false;

    void OnStart() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<SvetloAnimace>& f);
};

// A flock: animators under it start at random points and sizes; it drifts by `posun` per second.
class Ptaci : public pf::Component {
public:
    pf::Vector3 posun{-1.f, 0.f, 0.f};  // own space, per second

    void OnEnable() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<Ptaci>& f);
};

class TimescaleManager : public pf::Component {
public:
    AutoProvadeni autoProvadeni = AutoProvadeni::Vypnuto;  // 1 at creation, 2 when first enabled
    float timeScale = 1.f;

    void Proved() { Proved(timeScale); }
    void Proved(float timeScaleOverride);

    void OnCreate() override;
    void OnStart() override;
    static void Reflect(pf::Fields<TimescaleManager>& f);
    static void Bind(pf::Methods<TimescaleManager>& m);
};

// Shows its objects when enabled and hides them when disabled (inverted with `opacneChovani`).
class SynchronizujObjekty : public pf::Component {
public:
    bool priZapnuti = true;
    bool priVypnuti = true;
    bool opacneChovani = false;
    std::vector<pf::Ref<pf::GameObject>> objekt;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(pf::Fields<SynchronizujObjekty>& f);

private:
    void Nastav(bool stav);
};

}  // namespace pondhop
