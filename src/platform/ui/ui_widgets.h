#pragma once
// UI graphics (text, image, raw image) and the controls built on Selectable
// (button, toggle, slider, drop-down) plus the scroll view.
//
// VALUE-CHANGED EVENTS FIRE ON CODE WRITES TOO. Toggle::SetIsOn,
// Slider::SetValue (and its min / max / wholeNumbers setters when they move
// the value) and Dropdown::SetValue invoke onValueChanged whenever the stored
// value actually changes, exactly as a user's change does. A handler that
// writes the control back must guard with its own flag; a write that must stay
// silent uses SetIsOnWithoutNotify / SetValueWithoutNotify. Writing the value
// the control already holds fires nothing.
//
// Every event list runs synchronously inside the call that caused it: scene
// entries first, then runtime listeners (see event.h).

#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/ui/ui_canvas.h"

namespace pf {

namespace detail {
// Reflects a field declared in a base class of T.
template <class T, class M, class Base>
void AddBaseField(Fields<T>& f, const char* name, M Base::*member) {
    f.Add(name, static_cast<M T::*>(member));
}
}  // namespace detail

// Something drawn on a canvas. The drawn colour is color × tint, with the
// alpha further multiplied by the canvas groups above. The tint belongs to the
// engine: selectables' colour transitions and CrossFadeAlpha write it.
class Graphic : public Component {
public:
    Color color = Color::White;
    bool raycastTarget = true;  // false: raycasts pass through this graphic

    Color Tint() const { return tint; }
    void SetTint(Color value);  // stops a running fade
    float DrawnAlpha() const { return tint.a; }
    void SetDrawnAlpha(float alpha);  // stops a running fade
    Color DrawnColor() const;
    // Fades the tint alpha to `targetAlpha` over `duration` seconds, on real
    // time when `ignoreTimeScale` (so it runs at time scale 0), else on game
    // time. duration <= 0 sets it at once. A new fade replaces a running one.
    void CrossFadeAlpha(float targetAlpha, float duration, bool ignoreTimeScale);
    // Fades the whole tint (colour and alpha) the same way; a selectable's
    // colour transition uses it with its fadeDuration on real time.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale);
    bool Fading() const { return fadeDuration > 0.f; }

    RectTransform* GetRectTransform() const { return GetComponent<RectTransform>(); }
    // The nearest Canvas on this object or above, or nullptr.
    Canvas* GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

    void OnUpdate() override;

protected:
    template <class T>
    static void ReflectGraphic(Fields<T>& f) {
        detail::AddBaseField(f, "color", &Graphic::color);
        detail::AddBaseField(f, "raycastTarget", &Graphic::raycastTarget);
    }

private:
    Color tint = Color::White;
    Color fadeFrom = Color::White;
    Color fadeTo = Color::White;
    bool fadeAlphaOnly = true;  // CrossFadeAlpha leaves the colour to others
    float fadeDuration = 0.f;   // 0 = no fade running
    float fadeElapsed = 0.f;
    bool fadeRealTime = false;
};

enum class TextAnchor : int32_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
inline constexpr EnumEntry<TextAnchor> kTextAnchorNames[] = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};
constexpr std::span<const EnumEntry<TextAnchor>> EnumNames(TextAnchor) {
    return kTextAnchorNames;
}

// A text label. `text` is kept verbatim, markup included ("<color=#ff0000>",
// "<size=40>", "\n"); the window build interprets the markup when richText.
class Text : public Graphic {
public:
    std::string text;
    int32_t fontSize = 14;    // points at scale 1
    float lineSpacing = 1.f;  // multiple of the font's line height
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;

    // A TrueType file under content/ ("assets/fonts/x.ttf"); empty = the default font.
    const AssetRef& Font() const { return font; }
    // A file that is missing or not TrueType logs a line naming it and leaves
    // the default font; the text is unchanged.
    void SetFont(const AssetRef& value);

    void OnCreate() override;
    static void Reflect(Fields<Text>& f);

private:
    AssetRef font;
};

enum class ImageType : int32_t { Simple, Sliced, Tiled, Filled };
inline constexpr EnumEntry<ImageType> kImageTypeNames[] = {{"Simple", ImageType::Simple},
                                                           {"Sliced", ImageType::Sliced},
                                                           {"Tiled", ImageType::Tiled},
                                                           {"Filled", ImageType::Filled}};
constexpr std::span<const EnumEntry<ImageType>> EnumNames(ImageType) {
    return kImageTypeNames;
}

enum class FillMethod : int32_t { Horizontal, Vertical, Radial360 };
inline constexpr EnumEntry<FillMethod> kFillMethodNames[] = {{"Horizontal", FillMethod::Horizontal},
                                                             {"Vertical", FillMethod::Vertical},
                                                             {"Radial360", FillMethod::Radial360}};
constexpr std::span<const EnumEntry<FillMethod>> EnumNames(FillMethod) {
    return kFillMethodNames;
}

// A sprite (a picture file under content/). A Filled image draws fillAmount of it.
class Image : public Graphic {
public:
    AssetRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;

    // The sprite a selectable's sprite swap shows instead of `sprite` (empty = none).
    AssetRef overrideSprite;
    // Sliced images: the picture's edges that keep their size, in picture
    // pixels [left, bottom, right, top] (one picture pixel = one rect unit);
    // the middle stretches. Any other count of numbers draws it stretched.
    // Tiled images repeat the picture at its own size.
    std::vector<float> border;

    float FillAmount() const { return Mathf::Clamp01(fillAmount); }
    void SetFillAmount(float value);  // clamped to 0..1; NaN reads 0
    const AssetRef& DrawnSprite() const { return overrideSprite ? overrideSprite : sprite; }

    static void Reflect(Fields<Image>& f);

private:
    float fillAmount = 1.f;
};

struct WebTexture;

// A texture drawn as is; uvRect picks the region of it to draw (0..1 each way).
class RawImage : public Graphic {
public:
    AssetRef texture;
    UiRect uvRect{0.f, 0.f, 1.f, 1.f};
    // A downloaded picture (pf::Web::GetPicture) shown instead of `texture`; set by code.
    std::shared_ptr<const WebTexture> picture;

    static void Reflect(Fields<RawImage>& f);
};

// ---- Selectables ------------------------------------------------------------

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

enum class Transition : int32_t { None, ColorTint, SpriteSwap, Animation };
inline constexpr EnumEntry<Transition> kTransitionNames[] = {{"None", Transition::None},
                                                             {"ColorTint", Transition::ColorTint},
                                                             {"SpriteSwap", Transition::SpriteSwap},
                                                             {"Animation", Transition::Animation}};
constexpr std::span<const EnumEntry<Transition>> EnumNames(Transition) {
    return kTransitionNames;
}

enum class NavigationMode : int32_t { None, Horizontal, Vertical, Automatic, Explicit };
inline constexpr EnumEntry<NavigationMode> kNavigationModeNames[] = {
    {"None", NavigationMode::None},
    {"Horizontal", NavigationMode::Horizontal},
    {"Vertical", NavigationMode::Vertical},
    {"Automatic", NavigationMode::Automatic},
    {"Explicit", NavigationMode::Explicit}};
constexpr std::span<const EnumEntry<NavigationMode>> EnumNames(NavigationMode) {
    return kNavigationModeNames;
}

enum class MoveDirection { Left, Up, Right, Down };

// Tint of the target graphic per state, times colorMultiplier (ColorTint).
struct ColorBlock {
    Color normalColor = Color::White;
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.f;  // 1..5
    float fadeDuration = 0.1f;    // s of real time a state change fades over; enabling applies at once

    static void Reflect(Fields<ColorBlock>& f);
};

// Sprites the target Image shows per state (SpriteSwap); empty = its own sprite.
struct SpriteState {
    AssetRef highlightedSprite;
    AssetRef pressedSprite;
    AssetRef selectedSprite;
    AssetRef disabledSprite;

    static void Reflect(Fields<SpriteState>& f);
};

// Animator trigger names per state (Animation transition): on a state change
// the Animator on the control's object gets the new state's trigger set and
// the other four reset (names the controller lacks are skipped).
struct AnimationTriggers {
    std::string normalTrigger = "Normal";
    std::string highlightedTrigger = "Highlighted";
    std::string pressedTrigger = "Pressed";
    std::string selectedTrigger = "Selected";
    std::string disabledTrigger = "Disabled";

    static void Reflect(Fields<AnimationTriggers>& f);
};

class Selectable;

// Where the navigation axes move the selection from this control.
// Automatic: the nearest interactable control whose centre lies in that
// direction (Horizontal / Vertical: the same, on that axis only). Explicit:
// the named neighbour when it is active and enabled, else nowhere.
struct Navigation {
    NavigationMode mode = NavigationMode::Automatic;
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;

    static void Reflect(Fields<Navigation>& f);
};

// A control the pointer and the navigation axes can use.
class Selectable : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // empty at creation = the Graphic on this object
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    AnimationTriggers animationTriggers;
    Navigation navigation;

    // interactable, and every enabled CanvasGroup above allows interaction.
    bool IsInteractable() const;
    // What a pointer click or Submit does (button click, toggle flip,
    // drop-down open); only when active, enabled and interactable. Returns
    // whether it happened.
    bool Press();
    // Makes this the current event system's selection.
    void Select();
    bool IsSelected() const;
    // Disabled > Pressed > Selected > Highlighted > Normal. The transition of
    // the state is applied to the target graphic when the state changes (at
    // the frame's late update) and on enable.
    SelectionState CurrentState() const;

    Selectable* FindSelectableOn(MoveDirection direction) const;
    // Navigation input: moves the selection (a slider takes left / right itself).
    virtual void OnMove(MoveDirection direction);

    void OnCreate() override;
    void OnEnable() override;
    void OnLateUpdate() override;
    static void Reflect(Fields<Selectable>& f);

protected:
    virtual void OnPressed() {}
    template <class T>
    static void ReflectSelectable(Fields<T>& f) {
        detail::AddBaseField(f, "interactable", &Selectable::interactable);
        detail::AddBaseField(f, "targetGraphic", &Selectable::targetGraphic);
        detail::AddBaseField(f, "transition", &Selectable::transition);
        detail::AddBaseField(f, "colors", &Selectable::colors);
        detail::AddBaseField(f, "spriteState", &Selectable::spriteState);
        detail::AddBaseField(f, "animationTriggers", &Selectable::animationTriggers);
        detail::AddBaseField(f, "navigation", &Selectable::navigation);
    }

private:
    friend class EventSystem;
    void ApplyTransition(SelectionState state, bool instant);
    Selectable* FindNearest(Vector3 worldDirection) const;

    bool hovered = false;  // a pointer rests on it (set by the event system)
    bool pressed = false;  // a pointer holds it down
    SelectionState shownState = SelectionState::Normal;
};

class Button : public Selectable {
public:
    SceneEvent onClick;

    // Runs onClick synchronously (scene entries, then runtime listeners) when
    // the button is active, enabled and interactable; returns whether it ran.
    // onClick.Invoke() runs it unconditionally.
    bool Click() { return Press(); }

    static void Reflect(Fields<Button>& f);

protected:
    void OnPressed() override { onClick.Invoke(); }
};

class Toggle;

// At most one toggle of the group is on. Without allowSwitchOff the last one
// on cannot be switched off.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    std::vector<Toggle*> ActiveToggles() const;  // on, active and enabled members
    bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
    void SetAllTogglesOff();  // notifies each toggle that changes

    static void Reflect(Fields<ToggleGroup>& f);
};

class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;       // the check mark: drawn alpha 1 when on, 0 when off
    Ref<ToggleGroup> group;     // empty = no group
    SceneEvent onValueChanged;  // receives the new isOn (bool)

    bool IsOn() const { return isOn; }
    // Fires onValueChanged on a change (see the top of this file). Turning a
    // group member on turns the others off (each fires); turning the group's
    // only "on" member off is refused unless the group allows switching off.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnEnable() override;
    static void Reflect(Fields<Toggle>& f);

protected:
    void OnPressed() override { SetIsOn(!isOn); }

private:
    void Set(bool value, bool notify);
    bool isOn = true;
};

class Slider : public Selectable {
public:
    Ref<RectTransform> fillRect;  // stretched from the left to the value (anchorMax.x = normalised value)
    SceneEvent onValueChanged;    // receives the new value (float)

    float Value() const { return value; }
    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    bool WholeNumbers() const { return wholeNumbers; }
    // Clamped to min..max, rounded half to even with wholeNumbers; fires on a
    // change (see the top of this file). The bound setters re-clamp the value.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool v);
    float NormalizedValue() const;  // 0..1; 0 when min == max
    void SetNormalizedValue(float t);
    // One step up: (max - min) / 10, at least 1 with whole numbers; from the
    // maximum it wraps to the minimum.
    void StepForward();

    void OnMove(MoveDirection direction) override;
    void OnCreate() override;
    static void Reflect(Fields<Slider>& f);

private:
    float Clean(float v) const;
    void Set(float v, bool notify);
    void UpdateFill();

    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    float value = 0.f;
};

// A list of labels with one chosen. Show opens the item list: a child
// object "Dropdown List" below the control holding one toggle per option
// ("Item <i>: <label>", its label in a child Text "Item Label"), the chosen
// one on and selected; choosing an item sets the value and closes the list,
// as do Hide and Cancel.
class Dropdown : public Selectable {
public:
    std::vector<std::string> options;  // labels, in list order
    Ref<Text> captionText;             // shows the chosen label
    SceneEvent onValueChanged;         // receives the new index (int)

    int Value() const { return value; }
    // Clamped to 0..options-1 (0 with no options); fires on a change (see the top of this file).
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void RefreshShownValue();  // writes the chosen label to captionText
    void Show();               // only when active and interactable
    void Hide();
    bool IsExpanded() const { return expanded; }
    // The open item list, or nullptr.
    GameObject* ListObject() const { return list.Get(); }

    void OnCreate() override;
    static void Reflect(Fields<Dropdown>& f);

protected:
    void OnPressed() override { Show(); }

private:
    void Set(int v, bool notify);
    void BuildList();
    int value = 0;
    bool expanded = false;
    Ref<GameObject> list;
};

// A viewport onto a larger content rect. Normalised positions are 0..1 on
// each axis: x 0 = left edge shown, 1 = right; y 0 = bottom, 1 = top. When
// the content is no larger than the viewport an axis reads 0 or 1 by which
// side is out of view, and writing it does nothing.
class ScrollRect : public Component {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty = this object's rect
    bool horizontal = true;       // whether drags move that axis
    bool vertical = true;

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);  // each axis clamped to 0..1
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);
    // A pointer is dragging the content (set by the event system).
    bool Dragging() const { return dragging; }
    // Moves the content by `delta` in its parent's local units on the enabled
    // axes, keeping it inside the viewport's scroll range.
    void DragBy(Vector2 delta);

    static void Reflect(Fields<ScrollRect>& f);

private:
    friend class EventSystem;
    float AxisPosition(int axis) const;
    void SetAxisPosition(int axis, float value);
    bool dragging = false;
};

}  // namespace pf
