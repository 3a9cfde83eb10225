/*
 * Keeps the run-time state of canvas graphics and the controls that act on them: tints, selection
 * states, stored values and scroll positions. User input and code writes to a toggle, slider or
 * drop-down meet in its private Set, which drops writes that change nothing, stores the value,
 * updates what is shown and then notifies. A selectable derives its state from flags on request;
 * late update compares it with the state last shown and starts a transition, and a tint fade
 * started there is advanced by the graphic's own OnUpdate. Scroll positions are not stored but
 * measured from the transforms at each call.
 */
#include "platform/ui/ui_widgets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/animator.h"
#include "platform/scene/project.h"
#include "platform/ui/ui_events.h"

namespace pf {

// ---- Graphic ----------------------------------------------------------------

void Graphic::SetTint(Color value) {
    // A zero fadeDuration is what marks "no fade". Without clearing it, the next OnUpdate would
    // overwrite the tint written here with a blend of the old fade.
    tint = value;
    fadeDuration = 0.f;
}

// Stopping the fade also ends a whole-colour fade midway: red, green and blue then stay at
// whatever blend they had reached.
void Graphic::SetDrawnAlpha(float alpha) {
    tint.a = Mathf::Clamp01(alpha);
    fadeDuration = 0.f;
}

Color Graphic::DrawnColor() const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b,
            color.a * tint.a * CanvasGroup::AlphaAt(GetGameObject())};
}

void Graphic::CrossFadeAlpha(float targetAlpha, float duration, bool ignoreTimeScale) {
    // Written as a negated comparison so that NaN also takes the immediate path, along with zero
    // and negative durations. Whatever passes is above 0, which OnUpdate relies on when it divides
    // by it.
    if (!(duration > 0.f)) {
        SetDrawnAlpha(targetAlpha);
        return;
    }
    // Starting from the present tint lets a new fade take over from a running one without a jump.
    // If that was a colour fade, its colour stops where it is, because only alpha is blended from
    // here on.
    fadeFrom = tint;
    fadeTo = tint;
    fadeTo.a = Mathf::Clamp01(targetAlpha);
    fadeAlphaOnly = true;
    fadeDuration = duration;
    fadeElapsed = 0.f;
    fadeRealTime = ignoreTimeScale;
}

// Unlike CrossFadeAlpha this does not clamp the target, so a selectable's colorMultiplier can push
// channels above 1. The blend in OnUpdate is unclamped for the same range of values.
void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale) {
    if (!(duration > 0.f)) {
        SetTint(target);
        return;
    }
    fadeFrom = tint;
    fadeTo = target;
    fadeAlphaOnly = false;
    fadeDuration = duration;
    fadeElapsed = 0.f;
    fadeRealTime = ignoreTimeScale;
}

void Graphic::OnUpdate() {
    if (fadeDuration <= 0.f) {
        return;
    }
    fadeElapsed += fadeRealTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    // Capped at 1 so that a long frame cannot overshoot the target. Fading alpha from 1 to 0 over
    // 0.1 s, an elapsed 0.025 s gives t = 0.25 and alpha 0.75; an elapsed 0.13 s gives t = 1 and
    // ends the fade below.
    const float t = std::min(1.f, fadeElapsed / fadeDuration);
    tint.a = Mathf::LerpUnclamped(fadeFrom.a, fadeTo.a, t);
    if (!fadeAlphaOnly) {
        tint.r = Mathf::LerpUnclamped(fadeFrom.r, fadeTo.r, t);
        tint.g = Mathf::LerpUnclamped(fadeFrom.g, fadeTo.g, t);
        tint.b = Mathf::LerpUnclamped(fadeFrom.b, fadeTo.b, t);
    }
    if (t >= 1.f) {
        fadeDuration = 0.f;
    }
}

// ---- Text -------------------------------------------------------------------

namespace {
enum class FontCheck { Ok, Missing, NotTrueType };

// TrueType, OpenType and font collections start with one of these tags.
FontCheck CheckFont(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return FontCheck::Missing;
    }
    std::array<char, 4> tag{};
    in.read(tag.data(), tag.size());
    // Built from the count of bytes actually read, so a file shorter than four bytes yields a
    // shorter string, matches no tag and reports NotTrueType.
    const std::string head(tag.data(), static_cast<size_t>(in.gcount()));
    // The first tag contains zero bytes, so its length is passed explicitly; as a plain C string
    // it would be cut at the first zero and could not match a four-byte head.
    static const std::array<std::string, 4> known{std::string("\0\1\0\0", 4), "true", "OTTO", "ttcf"};
    return std::find(known.begin(), known.end(), head) != known.end() ? FontCheck::Ok
                                                                      : FontCheck::NotTrueType;
}
}  // namespace

void Text::SetFont(const AssetRef& value) {
    // Cleared before any check, so each way out except Ok leaves the default font. It also means
    // `value` must not refer to this object's own `font`, which would be emptied here before it is
    // read.
    font = AssetRef{};
    if (!value) {
        return;
    }
    switch (CheckFont(CurrentProject().PathOf(value.path))) {
        case FontCheck::Ok:
            font = value;
            return;
        case FontCheck::Missing:
            Log("Text \"" + Name() + "\": font \"" + value.path + "\" not found; using the default font");
            return;
        case FontCheck::NotTrueType:
            Log("Text \"" + Name() + "\": font \"" + value.path +
                "\" is not a TrueType file; using the default font");
            return;
    }
}

void Text::OnCreate() {
    if (font) {
        // Passes a temporary copy because SetFont clears `font` first. This runs the file check on
        // a font that was stored in the field without going through SetFont.
        SetFont(AssetRef{font});
    }
}

void Text::Reflect(Fields<Text>& f) {
    ReflectGraphic(f);
    f.Add("text", &Text::text)
        .Add("font", &Text::font)
        .Add("fontSize", &Text::fontSize)
        .Add("lineSpacing", &Text::lineSpacing)
        .Add("alignment", &Text::alignment)
        .Add("richText", &Text::richText);
}

// ---- Image, RawImage --------------------------------------------------------

void Image::SetFillAmount(float value) {
    fillAmount = std::isnan(value) ? 0.f : Mathf::Clamp01(value);
}

// Registers the fillAmount member itself, not its setter, so a value stored through reflection
// does not pass the clamp in SetFillAmount; FillAmount() clamps on reading. overrideSprite is left
// out, being state that ApplyTransition writes.
void Image::Reflect(Fields<Image>& f) {
    ReflectGraphic(f);
    f.Add("sprite", &Image::sprite)
        .Add("type", &Image::type)
        .Add("fillMethod", &Image::fillMethod)
        .Add("fillAmount", &Image::fillAmount)
        .Add("border", &Image::border);
}

void RawImage::Reflect(Fields<RawImage>& f) {
    ReflectGraphic(f);
    f.Add("texture", &RawImage::texture).Add("uvRect", &RawImage::uvRect);
}

// ---- Selectable -------------------------------------------------------------

void ColorBlock::Reflect(Fields<ColorBlock>& f) {
    f.Add("normalColor", &ColorBlock::normalColor)
        .Add("highlightedColor", &ColorBlock::highlightedColor)
        .Add("pressedColor", &ColorBlock::pressedColor)
        .Add("selectedColor", &ColorBlock::selectedColor)
        .Add("disabledColor", &ColorBlock::disabledColor)
        .Add("colorMultiplier", &ColorBlock::colorMultiplier)
        .Add("fadeDuration", &ColorBlock::fadeDuration);
}

void SpriteState::Reflect(Fields<SpriteState>& f) {
    f.Add("highlightedSprite", &SpriteState::highlightedSprite)
        .Add("pressedSprite", &SpriteState::pressedSprite)
        .Add("selectedSprite", &SpriteState::selectedSprite)
        .Add("disabledSprite", &SpriteState::disabledSprite);
}

void AnimationTriggers::Reflect(Fields<AnimationTriggers>& f) {
    f.Add("normalTrigger", &AnimationTriggers::normalTrigger)
        .Add("highlightedTrigger", &AnimationTriggers::highlightedTrigger)
        .Add("pressedTrigger", &AnimationTriggers::pressedTrigger)
        .Add("selectedTrigger", &AnimationTriggers::selectedTrigger)
        .Add("disabledTrigger", &AnimationTriggers::disabledTrigger);
}

void Navigation::Reflect(Fields<Navigation>& f) {
    f.Add("mode", &Navigation::mode)
        .Add("selectOnUp", &Navigation::selectOnUp)
        .Add("selectOnDown", &Navigation::selectOnDown)
        .Add("selectOnLeft", &Navigation::selectOnLeft)
        .Add("selectOnRight", &Navigation::selectOnRight);
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(GetGameObject());
}

// True means that OnPressed ran, not that anything changed. A toggle whose group refuses to switch
// it off still returns true.
bool Selectable::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        return false;
    }
    OnPressed();
    return true;
}

void Selectable::Select() {
    if (EventSystem* events = EventSystem::Current()) {
        events->SetSelectedGameObject(&GetGameObject());
    }
}

bool Selectable::IsSelected() const {
    const EventSystem* events = EventSystem::Current();
    return events && events->CurrentSelectedGameObject() == &GetGameObject();
}

// The order of the tests is the priority: a control both hovered and selected reads Selected, and
// one held down when it stops being interactable reads Disabled. Nothing is cached, so a change in
// a canvas group above is seen at the next call.
SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (pressed) {
        return SelectionState::Pressed;
    }
    if (IsSelected()) {
        return SelectionState::Selected;
    }
    return hovered ? SelectionState::Highlighted : SelectionState::Normal;
}

namespace {
Color StateColor(const ColorBlock& colors, SelectionState state) {
    switch (state) {
        case SelectionState::Normal:
            return colors.normalColor;
        case SelectionState::Highlighted:
            return colors.highlightedColor;
        case SelectionState::Pressed:
            return colors.pressedColor;
        case SelectionState::Selected:
            return colors.selectedColor;
        case SelectionState::Disabled:
            return colors.disabledColor;
    }
    return colors.normalColor;
}

// Returns a reference into `triggers`, which must outlive its use; ApplyTransition passes its own
// member.
const std::string& StateTrigger(const AnimationTriggers& triggers, SelectionState state) {
    switch (state) {
        case SelectionState::Normal:
            return triggers.normalTrigger;
        case SelectionState::Highlighted:
            return triggers.highlightedTrigger;
        case SelectionState::Pressed:
            return triggers.pressedTrigger;
        case SelectionState::Selected:
            return triggers.selectedTrigger;
        case SelectionState::Disabled:
            return triggers.disabledTrigger;
    }
    return triggers.normalTrigger;
}

// Empty for the normal state: the image shows its own sprite.
AssetRef StateSprite(const SpriteState& sprites, SelectionState state) {
    switch (state) {
        case SelectionState::Normal:
            return {};
        case SelectionState::Highlighted:
            return sprites.highlightedSprite;
        case SelectionState::Pressed:
            return sprites.pressedSprite;
        case SelectionState::Selected:
            return sprites.selectedSprite;
        case SelectionState::Disabled:
            return sprites.disabledSprite;
    }
    return {};
}
}  // namespace

// Records the state before trying to show it. A missing animator or target graphic therefore
// counts as shown, and OnLateUpdate does not try again each frame. With Transition::None nothing
// else happens.
void Selectable::ApplyTransition(SelectionState state, bool instant) {
    shownState = state;
    if (transition == Transition::Animation) {
        if (Animator* animator = GetComponent<Animator>()) {
            const std::string& trigger = StateTrigger(animationTriggers, state);
            for (SelectionState s :
                 {SelectionState::Normal, SelectionState::Highlighted, SelectionState::Pressed,
                  SelectionState::Selected, SelectionState::Disabled}) {
                const std::string& other = StateTrigger(animationTriggers, s);
                // Compares names rather than states, so two states that share a trigger name do
                // not reset the one about to be set. The resets come first so that a trigger from
                // an earlier state is not left set beside the new one.
                if (other != trigger && animator->HasParameter(other)) {
                    animator->ResetTrigger(other);
                }
            }
            if (animator->HasParameter(trigger)) {
                animator->SetTrigger(trigger);
            }
        }
        return;
    }
    Graphic* graphic = targetGraphic.Get();
    if (!graphic) {
        return;
    }
    if (transition == Transition::ColorTint) {
        const Color c = StateColor(colors, state);
        const float m = colors.colorMultiplier;
        // The multiplier scales alpha too: with 2, the default disabled alpha of 0.5 becomes 1. A
        // duration of 0 makes CrossFadeColor set the tint at once. The final argument selects real
        // time, so controls still fade while the time scale is 0.
        graphic->CrossFadeColor({c.r * m, c.g * m, c.b * m, c.a * m}, instant ? 0.f : colors.fadeDuration,
                                true);
    } else if (transition == Transition::SpriteSwap) {
        if (auto* image = dynamic_cast<Image*>(graphic)) {
            // For the normal state this assigns an empty reference, which makes Image::DrawnSprite
            // fall back to the image's own sprite; skipping the assignment would leave the
            // previous state's sprite showing.
            image->overrideSprite = StateSprite(spriteState, state);
        }
    }
}

namespace {
// Uses the middle of the rect rather than the transform's position, which differs from it when the
// pivot is off centre, so that navigation compares controls by where they appear.
Vector3 WorldCenter(const Selectable& s) {
    if (const RectTransform* rect = s.GetComponent<RectTransform>()) {
        const Vector2 c = rect->Rect().Center();
        return s.GetTransform().TransformPoint({c.x, c.y, 0.f});
    }
    return s.GetTransform().Position();
}

Vector3 LocalDirection(MoveDirection d) {
    switch (d) {
        case MoveDirection::Left:
            return Vector3::Left;
        case MoveDirection::Up:
            return Vector3::Up;
        case MoveDirection::Right:
            return Vector3::Right;
        case MoveDirection::Down:
            return Vector3::Down;
    }
    return Vector3::Zero;
}

bool IsHorizontal(MoveDirection d) {
    return d == MoveDirection::Left || d == MoveDirection::Right;
}
}  // namespace

Selectable* Selectable::FindNearest(Vector3 worldDirection) const {
    const Vector3 from = WorldCenter(*this);
    Selectable* best = nullptr;
    float bestScore = 0.f;
    for (Selectable* other : FindObjectsOfType<Selectable>()) {
        // A control with navigation mode None is skipped as a destination as well as being unable
        // to move the selection itself; an explicit link can still lead to it.
        if (other == this || !other->IsActiveAndEnabled() || !other->IsInteractable() ||
            other->navigation.mode == NavigationMode::None) {
            continue;
        }
        const Vector3 toOther = WorldCenter(*other) - from;
        const float along = Vector3::Dot(worldDirection, toOther);
        // Drops controls behind or exactly beside this one. A control at the same centre has along
        // = 0 and is dropped as well, so the division below cannot be by zero.
        if (along <= 0.f) {
            continue;
        }
        // Favours controls straight ahead and close: cos(angle) / distance.
        const float score = along / toOther.SqrMagnitude();
        // Strictly greater, so the first one found wins a tie. Searching right, a control at
        // offset (100, 0) scores 100 / 10000 = 0.01 and one at (50, 50) scores 50 / 5000 = 0.01:
        // equal, although the second is nearer.
        if (score > bestScore) {
            bestScore = score;
            best = other;
        }
    }
    return best;
}

Selectable* Selectable::FindSelectableOn(MoveDirection direction) const {
    switch (navigation.mode) {
        case NavigationMode::None:
            return nullptr;
        case NavigationMode::Explicit: {
            // Each MoveDirection must have a case below, since the pointer is dereferenced right
            // after the switch.
            const Ref<Selectable>* target = nullptr;
            switch (direction) {
                case MoveDirection::Left:
                    target = &navigation.selectOnLeft;
                    break;
                case MoveDirection::Up:
                    target = &navigation.selectOnUp;
                    break;
                case MoveDirection::Right:
                    target = &navigation.selectOnRight;
                    break;
                case MoveDirection::Down:
                    target = &navigation.selectOnDown;
                    break;
            }
            Selectable* s = target->Get();
            // An explicit link is followed even to a control that is not interactable; FindNearest
            // would skip that one.
            return s && s->IsActiveAndEnabled() ? s : nullptr;
        }
        case NavigationMode::Horizontal:
            if (!IsHorizontal(direction)) {
                return nullptr;
            }
            break;
        case NavigationMode::Vertical:
            if (IsHorizontal(direction)) {
                return nullptr;
            }
            break;
        case NavigationMode::Automatic:
            break;
    }
    // The direction is turned by the control's own rotation, so "right" means right as the control
    // is drawn. On a control turned by 180 degrees about z, Right searches towards world left.
    return FindNearest(GetTransform().Rotation() * LocalDirection(direction));
}

void Selectable::OnMove(MoveDirection direction) {
    if (Selectable* next = FindSelectableOn(direction)) {
        next->Select();
    }
}

void Selectable::OnCreate() {
    if (!targetGraphic) {
        targetGraphic = GetComponent<Graphic>();
    }
}

// Applied instantly so that a control appears in its current state. This also refreshes
// shownState, which keeps the next late update from fading to the same state again.
void Selectable::OnEnable() {
    ApplyTransition(CurrentState(), true);
}

// Compares once per frame, so a press and release that both happen before this point cause no
// transition.
void Selectable::OnLateUpdate() {
    const SelectionState state = CurrentState();
    if (state != shownState) {
        ApplyTransition(state, false);
    }
}

void Selectable::Reflect(Fields<Selectable>& f) {
    ReflectSelectable(f);
}

void Button::Reflect(Fields<Button>& f) {
    ReflectSelectable(f);
    f.Add("onClick", &Button::onClick);
}

// ---- Toggle -----------------------------------------------------------------

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    // The group holds no member list; membership is the toggle's own `group` reference, found by
    // scanning the toggles on each call. The result is a snapshot, so callers can switch toggles
    // while looping over it.
    std::vector<Toggle*> on;
    for (Toggle* t : FindObjectsOfType<Toggle>()) {
        if (t->group == this && t->IsOn() && t->IsActiveAndEnabled()) {
            on.push_back(t);
        }
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool allowed = allowSwitchOff;
    // Raised for the loop because Toggle::Set would otherwise refuse to turn off the last active
    // toggle. Listeners run inside the loop and see the raised value; the earlier setting is put
    // back afterwards.
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles()) {
        t->SetIsOn(false);
    }
    allowSwitchOff = allowed;
}

void ToggleGroup::Reflect(Fields<ToggleGroup>& f) {
    f.Add("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    if (value == isOn) {
        return;
    }
    ToggleGroup* g = group.Get();
    // The group rules bind only while both the group and this toggle are active and enabled,
    // matching what ActiveToggles counts. An inactive member can therefore be switched off freely.
    const bool grouped = g && g->IsActiveAndEnabled() && IsActiveAndEnabled();
    if (grouped && !value && !g->allowSwitchOff && g->ActiveToggles().size() <= 1) {
        return;  // the group keeps one toggle on
    }
    // Must be stored before the others are turned off. When B goes on while A is on, ActiveToggles
    // then holds both, so A's own Set sees a count of 2 and is allowed to go off. Stored later, A
    // would be the only one counted and would refuse.
    isOn = value;
    if (Graphic* check = graphic.Get()) {
        check->SetDrawnAlpha(isOn ? 1.f : 0.f);
    }
    if (grouped && isOn) {
        for (Toggle* other : g->ActiveToggles()) {
            if (other != this) {
                // The others change and notify first, so listeners hear "off" from the old toggle
                // before "on" from this one.
                other->Set(false, notify);
            }
        }
    }
    if (notify) {
        onValueChanged.Invoke(ArgValue{isOn});
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (Graphic* check = graphic.Get()) {
        // Set returns early when the value is unchanged, so a toggle whose isOn came from
        // reflection or its default gets its check mark drawn here.
        check->SetDrawnAlpha(isOn ? 1.f : 0.f);
    }
}

void Toggle::Reflect(Fields<Toggle>& f) {
    ReflectSelectable(f);
    f.Add("isOn", &Toggle::isOn)
        .Add("graphic", &Toggle::graphic)
        .Add("group", &Toggle::group)
        .Add("onValueChanged", &Toggle::onValueChanged);
}

// ---- Slider -----------------------------------------------------------------

float Slider::Clean(float v) const {
    // Accepts bounds in either order. For 0 to 10 with whole numbers, 12 becomes 10, 2.5 becomes 2
    // and 3.5 becomes 4. NaN becomes the lower bound; kept as NaN it would compare unequal to
    // itself in Set and notify on each write.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    const float clamped = std::isnan(v) ? lo : Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? Mathf::RoundHalfEven(clamped) : clamped;
}

void Slider::Set(float v, bool notify) {
    const float cleaned = Clean(v);
    // Compares after cleaning, so writing 12 to a slider already at its maximum of 10 notifies
    // nobody.
    if (cleaned == value) {
        return;
    }
    value = cleaned;
    UpdateFill();
    if (notify) {
        onValueChanged.Invoke(ArgValue{value});
    }
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::SetMinValue(float v) {
    minValue = v;
    Set(value, true);
    // Needed although Set also updates the fill, since Set returns early when the value still
    // fits. A value of 5 in 0 to 10 fills 0.5; lowering the minimum to -10 keeps the value but
    // moves the fill to 15 / 20 = 0.75.
    UpdateFill();
}

void Slider::SetMaxValue(float v) {
    maxValue = v;
    Set(value, true);
    UpdateFill();
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers = v;
    Set(value, true);
}

float Slider::NormalizedValue() const {
    return Mathf::Approximately(minValue, maxValue) ? 0.f : Mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Mathf::Lerp(minValue, maxValue, t));
}

void Slider::StepForward() {
    float step = (maxValue - minValue) / 10.f;
    if (wholeNumbers) {
        // Rounding can give 0, hence the floor of 1. Whole numbers over 0 to 25 step by 2 (2.5
        // rounds to even), and over 0 to 3 by 1 (0.3 rounds to 0).
        step = std::max(1.f, Mathf::RoundHalfEven(step));
    }
    // A step that would pass the maximum stops there, and the wrap comes with the next step: 0.95
    // goes to 1, then to 0.
    SetValue(value >= maxValue ? minValue : std::min(value + step, maxValue));
}

void Slider::OnMove(MoveDirection direction) {
    // In Automatic mode left and right belong to the slider. In the other modes it takes them only
    // when no neighbour lies that way, as in Vertical mode, where FindSelectableOn returns nullptr
    // for both. A slider that is not interactable passes the move on, so the selection can leave
    // it.
    const bool own = IsHorizontal(direction) && IsActiveAndEnabled() && IsInteractable() &&
                     (navigation.mode == NavigationMode::Automatic || !FindSelectableOn(direction));
    if (!own) {
        Selectable::OnMove(direction);
        return;
    }
    const float step = wholeNumbers ? 1.f : (maxValue - minValue) * 0.1f;
    SetValue(direction == MoveDirection::Right ? value + step : value - step);
}

void Slider::UpdateFill() {
    if (RectTransform* fill = fillRect.Get()) {
        const float t = NormalizedValue();
        // Only the horizontal anchors are driven, so the fill spans from 0 to t of its parent's
        // width: a value of 5 in 0 to 20 puts the right anchor at 0.25. The vertical anchors keep
        // their values.
        fill->SetAnchorMin({0.f, fill->AnchorMin().y});
        fill->SetAnchorMax({t, fill->AnchorMax().y});
    }
}

void Slider::OnCreate() {
    Selectable::OnCreate();
    // Cleans the stored value directly instead of through Set, so correcting an out-of-range start
    // value notifies nobody.
    value = Clean(value);
    UpdateFill();
}

void Slider::Reflect(Fields<Slider>& f) {
    ReflectSelectable(f);
    f.Add("minValue", &Slider::minValue)
        .Add("maxValue", &Slider::maxValue)
        .Add("wholeNumbers", &Slider::wholeNumbers)
        .Add("value", &Slider::value)
        .Add("fillRect", &Slider::fillRect)
        .Add("onValueChanged", &Slider::onValueChanged);
}

// ---- Dropdown ---------------------------------------------------------------

void Dropdown::Set(int v, bool notify) {
    const int last = static_cast<int>(options.size()) - 1;
    // The empty list is handled apart because std::clamp requires its low bound not to exceed its
    // high one, and `last` is -1 then. The size is cast to int before subtracting, as an unsigned
    // 0 minus 1 would wrap.
    const int cleaned = last < 0 ? 0 : std::clamp(v, 0, last);
    if (cleaned == value) {
        return;
    }
    value = cleaned;
    RefreshShownValue();
    if (notify) {
        onValueChanged.Invoke(ArgValue{value});
    }
}

void Dropdown::SetValue(int v) {
    Set(v, true);
}

void Dropdown::SetValueWithoutNotify(int v) {
    Set(v, false);
}

// `options` is public and can shrink without the control noticing, so the index is clamped again
// for the lookup while `value` itself stays as it is. Code that edits the labels has to call this
// to update the caption.
void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.Get()) {
        const int last = static_cast<int>(options.size()) - 1;
        caption->text = last < 0 ? std::string() : options[static_cast<size_t>(std::clamp(value, 0, last))];
    }
}

void Dropdown::Show() {
    if (!expanded && IsActiveAndEnabled() && IsInteractable()) {
        expanded = true;
        BuildList();
    }
}

void Dropdown::Hide() {
    expanded = false;
    if (GameObject* shown = list.Get()) {
        // Deactivated first so that the list is gone from view whenever the destruction takes
        // effect. This can run inside an item's own onValueChanged, when that item belongs to the
        // list being destroyed.
        shown->SetActive(false);
        Destroy(shown);
    }
    list.Reset();
}

// Items are stacked below the control, each as tall as the control.
void Dropdown::BuildList() {
    const RectTransform* own = GetComponent<RectTransform>();
    const Vector2 size = own ? own->Rect().Size() : Vector2{160.f, 30.f};
    GameObject& root = GameObject::Create("Dropdown List");
    root.GetTransform().SetParent(&GetTransform(), false);
    auto& rootRect = root.AddComponent<RectTransform>();
    rootRect.SetSizeDelta({size.x, size.y * static_cast<float>(options.size())});
    // With centred pivots the list's top edge meets the control's bottom edge. For three options
    // of height 30 the list is 90 high and centred at -60, so it spans -15 to -105.
    rootRect.SetAnchoredPosition({0.f, -size.y * 0.5f * static_cast<float>(options.size() + 1)});
    list = &root;
    Toggle* chosen = nullptr;
    const Ref<Dropdown> self(this);
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject& item = GameObject::Create("Item " + std::to_string(i) + ": " + options[i]);
        item.GetTransform().SetParent(&root.GetTransform(), false);
        auto& rect = item.AddComponent<RectTransform>();
        rect.SetSizeDelta(size);
        // Offsets are measured from the middle of the list: three items of height 30 sit at 30, 0
        // and -30, the first on top.
        rect.SetAnchoredPosition(
            {0.f, size.y * (static_cast<float>(options.size()) * 0.5f - 0.5f - static_cast<float>(i))});
        // Added before the toggle so that Selectable::OnCreate can find it on the same object as
        // the target graphic.
        item.AddComponent<Image>();
        auto& toggle = item.AddComponent<Toggle>();
        toggle.navigation.mode = NavigationMode::Vertical;
        // A new toggle starts on, so this is what turns the unchosen items off.
        toggle.SetIsOnWithoutNotify(static_cast<int>(i) == value);
        const int index = static_cast<int>(i);
        // The listener ignores the toggle's new state: pressing the item already chosen turns it
        // off, yet still closes the list, and SetValue then notifies nobody. It holds a Ref rather
        // than a raw pointer and does nothing if that no longer resolves. Selecting the drop-down
        // last takes the selection back from the closing list.
        toggle.onValueChanged.AddListener([self, index] {
            if (Dropdown* d = self.Get()) {
                d->SetValue(index);
                d->Hide();
                d->Select();
            }
        });
        GameObject& label = GameObject::Create("Item Label");
        label.GetTransform().SetParent(&item.GetTransform(), false);
        label.AddComponent<RectTransform>().SetSizeDelta(size);
        auto& text = label.AddComponent<Text>();
        text.text = options[i];
        // Lets raycasts pass through the label, which covers the whole item, to the item's image.
        text.raycastTarget = false;
        if (static_cast<int>(i) == value) {
            chosen = &toggle;
        }
    }
    if (chosen && EventSystem::Current()) {
        chosen->Select();
    }
}

void Dropdown::OnCreate() {
    Selectable::OnCreate();
    const int last = static_cast<int>(options.size()) - 1;
    value = last < 0 ? 0 : std::clamp(value, 0, last);
    RefreshShownValue();
}

void Dropdown::Reflect(Fields<Dropdown>& f) {
    ReflectSelectable(f);
    f.Add("options", &Dropdown::options)
        .Add("value", &Dropdown::value)
        .Add("captionText", &Dropdown::captionText)
        .Add("onValueChanged", &Dropdown::onValueChanged);
}

// ---- ScrollRect -------------------------------------------------------------

namespace {
float Axis(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(Vector3 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Content and view extents on one axis, in the content's parent space.
struct ScrollRange {
    float viewMin = 0.f;
    float viewSize = 0.f;
    float contentMin = 0.f;
    float contentSize = 0.f;
    float Hidden() const { return contentSize - viewSize; }
};

std::optional<ScrollRange> RangeOf(const RectTransform* content, const RectTransform* view, int axis) {
    const Transform* space = content ? content->GetTransform().Parent() : nullptr;
    if (!space || !view) {
        return std::nullopt;
    }
    const Transform& t = content->GetTransform();
    const UiRect r = content->Rect();
    ScrollRange range;
    // The rect's minimum is relative to the pivot, so it is scaled and added to the position:
    // position 10, minimum -50 and scale 2 give -90. The content's own rotation is not taken into
    // account.
    range.contentMin = Axis(t.LocalPosition(), axis) + Axis(r.Min(), axis) * Axis(t.LocalScale(), axis);
    range.contentSize = Axis(r.Size(), axis) * Axis(t.LocalScale(), axis);
    float lo = std::numeric_limits<float>::infinity();
    float hi = -std::numeric_limits<float>::infinity();
    // Going through world corners lets the viewport sit anywhere in the hierarchy. Taking the
    // smallest and largest corner gives its extent along the axis even when it is rotated or
    // mirrored relative to the content's parent.
    for (const Vector3& corner : view->WorldCorners()) {
        const float p = Axis(space->InverseTransformPoint(corner), axis);
        lo = std::min(lo, p);
        hi = std::max(hi, p);
    }
    range.viewMin = lo;
    range.viewSize = hi - lo;
    return range;
}
}  // namespace

float ScrollRect::AxisPosition(int axis) const {
    const RectTransform* view = viewport ? viewport.Get() : GetComponent<RectTransform>();
    const auto range = RangeOf(content.Get(), view, axis);
    if (!range) {
        return 0.f;
    }
    if (range->Hidden() <= 0.f) {
        return range->viewMin > range->contentMin ? 1.f : 0.f;
    }
    // With the view spanning 0 to 100 and 300 units of content starting at -50, 200 are hidden and
    // the position is 50 / 200 = 0.25. The result is not clamped, so content lying outside its
    // scroll range reads below 0 or above 1.
    return (range->viewMin - range->contentMin) / range->Hidden();
}

void ScrollRect::SetAxisPosition(int axis, float value) {
    const RectTransform* view = viewport ? viewport.Get() : GetComponent<RectTransform>();
    const auto range = RangeOf(content.Get(), view, axis);
    if (!range || range->Hidden() <= 0.f || std::isnan(value)) {
        return;
    }
    // The inverse of AxisPosition: 0.25 with 200 hidden and the view starting at 0 wants the
    // content to start at -50. The content is then shifted by the difference from its present
    // start, so its pivot and scale need no separate handling.
    const float wantedMin = range->viewMin - Mathf::Clamp01(value) * range->Hidden();
    // `content` can be dereferenced here because RangeOf yields no range when it is null.
    Transform& t = content->GetTransform();
    Vector3 p = t.LocalPosition();
    (axis == 0 ? p.x : p.y) += wantedMin - range->contentMin;
    t.SetLocalPosition(p);
}

Vector2 ScrollRect::NormalizedPosition() const {
    return {AxisPosition(0), AxisPosition(1)};
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetAxisPosition(0, value.x);
    SetAxisPosition(1, value.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetAxisPosition(0, value);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetAxisPosition(1, value);
}

void ScrollRect::DragBy(Vector2 delta) {
    const RectTransform* view = viewport ? viewport.Get() : GetComponent<RectTransform>();
    const std::array<bool, 2> enabled{horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        const auto range = RangeOf(content.Get(), view, axis);
        if (!enabled[static_cast<size_t>(axis)] || !range || range->Hidden() <= 0.f) {
            continue;
        }
        // Moving the content forwards lowers the normalised position, hence the minus. From 0.25
        // with 200 hidden, a delta of 20 gives (50 - 20) / 200 = 0.15, and a delta of 100 gives
        // -0.25, which SetAxisPosition clamps to 0. The horizontal and vertical flags restrict
        // drags only, not the position setters.
        SetAxisPosition(axis, (range->viewMin - range->contentMin - Axis(delta, axis)) / range->Hidden());
    }
}

void ScrollRect::Reflect(Fields<ScrollRect>& f) {
    f.Add("content", &ScrollRect::content)
        .Add("viewport", &ScrollRect::viewport)
        .Add("horizontal", &ScrollRect::horizontal)
        .Add("vertical", &ScrollRect::vertical);
}

}  // namespace pf
