#pragma once
// The on-screen touch source of the steering joystick, on the joystick's
// object. Three kinds: `Dynamicky` draws the joystick where a finger lands in
// the lower-left touch zone, `Staticky` uses a fixed pad, `Tapaci` turns the
// finger's swipe speed into the value. Dynamic and static give a point of the
// unit disc (length 1 at full travel) and ease toward it and back; the
// tapping kind is not limited. Screen positions are pixels, origin lower
// left. Does nothing in VR; hides itself and freezes while paused.

#include <cstdint>
#include <span>

#include "input/lerp_rychlost.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class OvladaniJoystickTouch : public pf::Component {
public:
    enum class TypJoysticku : int32_t { Dynamicky = 0, Staticky = 1, Tapaci = 2 };
    enum class RozsahTyp : int32_t { Pixely = 0, Procenta = 1 };
    enum class ZmizeniJoysticku : int32_t { Okamzite = 0, Alfa = 1 };

    bool rawAxis = false;  // no easing toward the target or back
    TypJoysticku typJoysticku = TypJoysticku::Dynamicky;
    float tapaciCitlivost = 1.f;
    RozsahTyp rozsahTyp = RozsahTyp::Pixely;
    float rozsahJoysticku = 100.f;      // stick travel (radius): pixels, or per cent of the screen width
    float procentaHorizontalne = 70.f;  // touch zone width, per cent of the screen width from the left
    float procentaVertikalne = 70.f;    // touch zone height, per cent of the screen height from the bottom
    ZmizeniJoysticku zmizeniJoysticku = ZmizeniJoysticku::Okamzite;
    float casAlfa = 0.5f;                                 // fade-out seconds for Alfa (real time)
    pf::Ref<pf::RectTransform> joystickStatickyPodklad;   // base pad of the static kind
    pf::Ref<pf::RectTransform> joystickDynamickyZacatek;  // start ring of the dynamic kind
    pf::Ref<pf::RectTransform> joystickPacka;             // the knob
    bool vysledekAnimujPacku = false;                     // the knob follows the finger with easing
    LerpRychlost lerpRychlost;

    float rozsahJoystickuPrepocteny = 0.f;  // travel radius in pixels, computed when first enabled
    pf::Vector2 procentaObrazuNormalizace;  // the zone percentages × 0.01
    pf::Vector2 vysledekJoysticku;
    pf::Vector2 hledanyVysledekJoysticku;
    bool touchBeganInit = false;  // a steering finger has been taken
    bool nastavJoystick = false;
    bool vratJoystick = false;
    int32_t fingerId = -1;
    pf::Vector2 zacatekDoteku;           // joystick centre, pixels
    pf::Vector2 soucasnyDotek;           // current finger position, pixels
    bool jsemVoblastiJoysticku = false;  // a touch began inside the zone
    float sirkaObrazu = 0.f;
    float vyskaObrazu = 0.f;
    pf::Vector2 tapaciPosun;  // trailing point of the tapping kind, in screen widths
    int32_t tapaciID = -1;    // steering finger of the tapping kind; -1 = none

    // The target from a finger position: its offset from the centre (axes
    // disabled on the joystick held at the centre), cut to the travel and
    // divided by it. A travel of 0 gives (0, 0).
    void NastavCilovouHodnotu(pf::Vector2 pozice);

    void OnStart() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<OvladaniJoystickTouch>& f);

private:
    void KrokZony();
    void KrokDotyku();
    void KrokVyhlazeni(float dt);
    void KrokTapaci(float dt);
    void Skryj(pf::RectTransform* rect, pf::Image* obrazek);
    void Zobraz(pf::RectTransform* rect, pf::Image* obrazek);
    bool Deaktivovana(bool osaX) const;

    pf::Ref<pf::Image> zacatekObrazek;  // looked up when first enabled
    pf::Ref<pf::Image> packaObrazek;
};

inline constexpr pf::EnumEntry<OvladaniJoystickTouch::TypJoysticku> kTypJoystickuNames[] = {
    {"Dynamicky", OvladaniJoystickTouch::TypJoysticku::Dynamicky},
    {"Staticky", OvladaniJoystickTouch::TypJoysticku::Staticky},
    {"Tapaci", OvladaniJoystickTouch::TypJoysticku::Tapaci}};
constexpr std::span<const pf::EnumEntry<OvladaniJoystickTouch::TypJoysticku>> EnumNames(
    OvladaniJoystickTouch::TypJoysticku) {
    return kTypJoystickuNames;
}
inline constexpr pf::EnumEntry<OvladaniJoystickTouch::RozsahTyp> kRozsahTypNames[] = {
    {"Pixely", OvladaniJoystickTouch::RozsahTyp::Pixely},
    {"Procenta", OvladaniJoystickTouch::RozsahTyp::Procenta}};
constexpr std::span<const pf::EnumEntry<OvladaniJoystickTouch::RozsahTyp>> EnumNames(
    OvladaniJoystickTouch::RozsahTyp) {
    return kRozsahTypNames;
}
inline constexpr pf::EnumEntry<OvladaniJoystickTouch::ZmizeniJoysticku> kZmizeniJoystickuNames[] = {
    {"Okamzite", OvladaniJoystickTouch::ZmizeniJoysticku::Okamzite},
    {"Alfa", OvladaniJoystickTouch::ZmizeniJoysticku::Alfa}};
constexpr std::span<const pf::EnumEntry<OvladaniJoystickTouch::ZmizeniJoysticku>> EnumNames(
    OvladaniJoystickTouch::ZmizeniJoysticku) {
    return kZmizeniJoystickuNames;
}

}  // namespace pondhop
