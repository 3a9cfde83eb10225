#pragma once
// Places the level on the tracked surface in AR: the level never moves; the
// AR offset object (AR_Nastaveni) is moved so that the tapped surface point
// lands on the level's reference point, then scaled and turned about that
// point. The rig scale is the factor the camera rig is enlarged by: 30 shows
// the level at a thirtieth of its size, 80 smaller still, 10 larger.
//
// Placement: once tracking, a touch (`dotykem`) or a pointer press at the
// screen centre (`ukazanim`) casts a ray from the AR camera; it lands on the
// tracked surface or on a collider of the `vrstvaPredAktivaci` layers,
// whichever is nearer. The placement point is remembered for the run
// (`pouziPredchoziDotyk`), so a reloaded scene is placed at once.
//
// Plain preference key: `nazevKliceScale` (float): the rig scale chosen on
// the slider, used at placement instead of `velikost.hodnota`.

#include <string>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/input/input.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class AR_Meritko : public pf::Component, public pf::Singleton<AR_Meritko> {
public:
    struct Aktivace {
        bool ukazanim = true;             // a pointer press at the screen centre places
        bool dotykem = true;              // a touch places
        bool pouziPredchoziDotyk = true;  // reuse the point placed at earlier in the run
        bool vibrace = true;              // a short vibration on placement
        pf::LayerMask vrstvaPredAktivaci = pf::LayerMask::Nothing();  // colliders a tap may land on
        static void Reflect(pf::Fields<Aktivace>& f);
    };
    struct Pozice {
        pf::Ref<pf::Transform> objekt;  // the level's reference point; empty: found by `tag`
        std::string tag = "ARPosun";
        static void Reflect(pf::Fields<Pozice>& f);
    };
    struct Rotace {
        bool automaticky = true;  // turn the level toward the camera on placement
        static void Reflect(pf::Fields<Rotace>& f);
    };
    struct Velikost {
        bool automaticky = true;   // apply `hodnota` on placement
        bool ukladejZmenu = true;  // store slider changes under `nazevKliceScale`
        float hodnota = 30.f;
        float minimum = 10.f;  // slider 1
        float maximum = 80.f;  // slider 0
        static void Reflect(pf::Fields<Velikost>& f);
    };
    struct UINastaveni {
        pf::Ref<pf::GameObject> aktivaceVyzva;  // prompt to tap a surface
        pf::Ref<pf::Slider> scale;
        pf::Ref<pf::Slider> rotace;
        static void Reflect(pf::Fields<UINastaveni>& f);
    };

    Aktivace aktivace;
    Pozice pozice;
    Rotace rotace;
    Velikost velikost;
    UINastaveni UI;
    std::string nazevKliceScale;
    bool posunuto = false;
    float posledniScale = 1.f;
    float posledniRotace = 0.f;  // degrees
    bool sliderScaleAktivni = true;
    bool sliderRotateAktivni = true;
    static inline bool predchoziDotykUdelan = false;
    static inline pf::Vector3 predchoziDotykPozice;

    // Starts the placement (AR_Nastaveni calls it once the scene is up).
    void Init();
    // Places the level so that `pozadovanaPozice` (tracking space) lands on the reference point.
    void Posun(pf::Vector3 pozadovanaPozice);
    // A rig scale (> 0) or a yaw (degrees) about the reference point; refused before placement.
    void NastavScale(float hodnota);
    void NastavRotaci(float hodnota);
    void ProvedScaleSlider();
    void ProvedRotaciSlider();
    // Forgets the remembered placement point; optionally reloads the scene.
    void ProvedResetPredchoziDotyk(bool restartSceny);

    void OnCreate() override { ClaimInstance(this); }
    static void Reflect(pf::Fields<AR_Meritko>& f);
    static void Bind(pf::Methods<AR_Meritko>& m);

private:
    pf::Routine Umisteni();
    // The screen point of this frame's placing tap, if any.
    std::optional<pf::Vector2> Dotyk() const;
    // Where the AR camera's ray through `bod` meets a surface, in tracking space.
    std::optional<pf::Vector3> Zasah(pf::Vector2 bod) const;
    void AutoRotace();
    void ZobrazVyzvu(bool stav) const;
};

}  // namespace pondhop
