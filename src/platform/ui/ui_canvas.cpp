/*
 * Works out UI rectangles from anchors and parent sizes, fits root screen canvases to the screen,
 * and combines group settings up the hierarchy. An element's live position is held in its
 * Transform; the anchored position is derived from it, so layout setters go through
 * ChangeKeepingLayout to re-place the whole subtree. Canvas writes its size and scale on enable
 * and on update, and descendants follow because Rect asks the parent each time it is called.
 */
#include "platform/ui/ui_canvas.h"

#include <cmath>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/screen.h"

namespace pf {

void UiRect::Reflect(Fields<UiRect>& f) {
    f.Add("x", &UiRect::x).Add("y", &UiRect::y).Add("width", &UiRect::width).Add("height", &UiRect::height);
}

// ---- RectTransform ----------------------------------------------------------

RectTransform* RectTransform::ParentRect() const {
    // Only the direct parent counts: a plain object in between ends the chain, and the element is
    // laid out as if its parent had zero size.
    const Transform* parent = GetTransform().Parent();
    return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

// The result is in local coordinates with the pivot at the origin. With a parent 200 wide, anchors
// 0.25 to 0.75 and sizeDelta 20, the width is 200 * 0.5 + 20 = 120, and pivot 0.5 puts x at -60.
UiRect RectTransform::Rect() const {
    const RectTransform* parent = ParentRect();
    const Vector2 parentSize = parent ? parent->Rect().Size() : Vector2{};
    const Vector2 size = Vector2::Scale(parentSize, anchorMax - anchorMin) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// The point, in the parent's local space, from which the anchored position is measured: the
// pivot's fraction of the way across the anchor box. For a parent spanning -100 to 100 and anchors
// 0.25 to 0.75, the box is -50 to 50, so pivot 0 gives -50 and pivot 0.5 gives 0.
Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    if (!parent) {
        return {};
    }
    const UiRect r = parent->Rect();
    const Vector2 lo = r.Min() + Vector2::Scale(r.Size(), anchorMin);
    const Vector2 hi = r.Min() + Vector2::Scale(r.Size(), anchorMax);
    return {Mathf::LerpUnclamped(lo.x, hi.x, pivot.x), Mathf::LerpUnclamped(lo.y, hi.y, pivot.y)};
}

Vector2 RectTransform::AnchoredPosition() const {
    const Vector3 p = GetTransform().LocalPosition();
    return Vector2{p.x, p.y} - AnchorReference();
}

Vector3 RectTransform::AnchoredPosition3D() const {
    const Vector2 a = AnchoredPosition();
    return {a.x, a.y, GetTransform().LocalPosition().z};
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    SetAnchoredPosition3D({value.x, value.y, GetTransform().LocalPosition().z});
}

void RectTransform::SetAnchoredPosition3D(Vector3 value) {
    const Vector2 ref = AnchorReference();
    GetTransform().SetLocalPosition({ref.x + value.x, ref.y + value.y, value.z});
}

// Changing a rect moves the anchor references of its children, so the anchored positions are read
// before the change and written back after it. If a parent with pivot 0.5 grows from 200 to 300
// wide, a child anchored to its right edge at -10 moves from local x 90 to 140. The callback must
// not destroy any of these objects, because their raw pointers are used again afterwards.
template <class F>
void RectTransform::ChangeKeepingLayout(F&& change) {
    // Pre-order: a parent is restored before its children read its new rect.
    const std::vector<RectTransform*> rects = GetGameObject().GetComponentsInChildren<RectTransform>(true);
    std::vector<Vector3> kept;
    kept.reserve(rects.size());
    for (const RectTransform* r : rects) {
        kept.push_back(r->AnchoredPosition3D());
    }
    change();
    for (size_t i = 0; i < rects.size(); ++i) {
        rects[i]->SetAnchoredPosition3D(kept[i]);
    }
}

void RectTransform::SetAnchorMin(Vector2 value) {
    ChangeKeepingLayout([&] { anchorMin = value; });
}

void RectTransform::SetAnchorMax(Vector2 value) {
    ChangeKeepingLayout([&] { anchorMax = value; });
}

void RectTransform::SetPivot(Vector2 value) {
    ChangeKeepingLayout([&] { pivot = value; });
}

void RectTransform::SetSizeDelta(Vector2 value) {
    ChangeKeepingLayout([&] { sizeDelta = value; });
}

// The anchors' share of the width stays fixed, so sizeDelta moves by the difference. With a
// stretched parent share of 200 and sizeDelta -20 the width is 180; asking for 150 gives -20 + 150
// - 180 = -50.
void RectTransform::SetWidth(float width) {
    const Vector2 current = Rect().Size();
    SetSizeDelta({sizeDelta.x + width - current.x, sizeDelta.y});
}

void RectTransform::SetHeight(float height) {
    const Vector2 current = Rect().Size();
    SetSizeDelta({sizeDelta.x, sizeDelta.y + height - current.y});
}

// Corner order is min x and min y, min x and max y, max x and max y, then max x and min y.
std::array<Vector3, 4> RectTransform::WorldCorners() const {
    const UiRect r = Rect();
    const Transform& t = GetTransform();
    return {t.TransformPoint({r.x, r.y, 0.f}), t.TransformPoint({r.x, r.y + r.height, 0.f}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0.f}),
            t.TransformPoint({r.x + r.width, r.y, 0.f})};
}

// Turns the loaded anchored position into a local position. This reads the parent's rect, so the
// parent's layout fields must already be set.
void RectTransform::OnCreate() {
    SetAnchoredPosition(sceneAnchoredPosition);
}

void RectTransform::Reflect(Fields<RectTransform>& f) {
    f.Add("anchorMin", &RectTransform::anchorMin)
        .Add("anchorMax", &RectTransform::anchorMax)
        .Add("pivot", &RectTransform::pivot)
        .Add("anchoredPosition", &RectTransform::sceneAnchoredPosition)
        .Add("sizeDelta", &RectTransform::sizeDelta);
}

// ---- Canvas -----------------------------------------------------------------

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        if (t->GetGameObject().GetComponent<Canvas>()) {
            return false;
        }
    }
    return true;
}

// Does not stop at the first canvas found: later matches overwrite earlier ones, so the topmost
// wins, or this one if there is none above.
Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) {
            root = c;
        }
    }
    return *root;
}

float Canvas::ScaleFactor() const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    if (!IsScreenSpace() || !scaler || !scaler->Enabled()) {
        return 1.f;
    }
    return scaler->ScaleFactorFor(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

// Leaving screen space keeps the last size, position and scale, because ApplyScreenLayout returns
// early for other modes.
void Canvas::SetRenderMode(CanvasRenderMode mode) {
    renderMode = mode;
    ApplyScreenLayout();
}

void Canvas::ApplyScreenLayout() {
    if (!IsScreenSpace() || !IsRootCanvas()) {
        return;
    }
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) {
        // This runs on every update, so the flag limits the message to one per canvas.
        if (!reportedMissingRect) {
            reportedMissingRect = true;
            Log("Canvas \"" + Name() + "\": no RectTransform on the object; its UI is not laid out");
        }
        return;
    }
    const float scale = ScaleFactor();
    const Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    // Size times scale covers the screen: 1920 x 1080 at scale 1.5 gives a 1280 x 720 canvas. A
    // zero scale skips the division.
    const Vector2 size = scale > 0.f ? screen / scale : screen;
    // Written only on a difference, since SetSizeDelta re-places the whole subtree.
    if (rect->SizeDelta() != size) {
        rect->SetSizeDelta(size);
    }
    Transform& t = GetTransform();
    const Vector3 centre{screen.x * 0.5f, screen.y * 0.5f, 0.f};
    if (t.LocalPosition() != centre || t.LocalRotation() != Quaternion::Identity ||
        t.LocalScale() != Vector3{scale, scale, scale}) {
        t.SetLocalPosition(centre);
        t.SetLocalRotation(Quaternion::Identity);
        t.SetLocalScale({scale, scale, scale});
    }
}

void Canvas::OnEnable() {
    ApplyScreenLayout();
}

// Repeated each update so that a changed screen size or scaler setting is picked up.
void Canvas::OnUpdate() {
    ApplyScreenLayout();
}

void Canvas::Reflect(Fields<Canvas>& f) {
    f.Add("renderMode", &Canvas::renderMode)
        .Add("worldCamera", &Canvas::worldCamera)
        .Add("sortingOrder", &Canvas::sortingOrder);
}

// ---- CanvasScaler -----------------------------------------------------------

float CanvasScaler::ScaleFactorFor(float screenWidth, float screenHeight) const {
    // Non-positive sizes would make the division or the logarithm below meaningless.
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || screenWidth <= 0.f ||
        screenHeight <= 0.f) {
        return 1.f;
    }
    // Blending logarithms lets opposite ratios cancel: a screen twice the reference width and half
    // its height gives 1 and -1, so a match of 0.5 yields scale 1, where a plain average of 2 and
    // 0.5 would give 1.25.
    const float logWidth = std::log2(screenWidth / referenceResolution.x);
    const float logHeight = std::log2(screenHeight / referenceResolution.y);
    return std::exp2(Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight));
}

void CanvasScaler::Reflect(Fields<CanvasScaler>& f) {
    f.Add("referenceResolution", &CanvasScaler::referenceResolution)
        .Add("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

// ---- CanvasGroup ------------------------------------------------------------

namespace {
// Visits the enabled groups from `object` upward until one ignores its parents.
template <class F>
void ForEachGroup(const GameObject& object, F&& visit) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        for (const CanvasGroup* g : t->GetGameObject().GetComponents<CanvasGroup>()) {
            // A disabled group is skipped entirely, including its ignoreParentGroups flag.
            if (!g->Enabled()) {
                continue;
            }
            visit(*g);
            // Tested after the visit, so the group that cuts off its parents still counts itself.
            // Any later groups on the same object are cut off too.
            if (g->ignoreParentGroups) {
                return;
            }
        }
    }
}
}  // namespace

// One refusing group is enough to block; an object with no groups is allowed.
bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.blocksRaycasts; });
    return allowed;
}

// Alphas multiply along the chain: two nested groups at 0.5 give 0.25.
float CanvasGroup::AlphaAt(const GameObject& object) {
    float alpha = 1.f;
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
    return alpha;
}

void CanvasGroup::Reflect(Fields<CanvasGroup>& f) {
    f.Add("alpha", &CanvasGroup::alpha)
        .Add("interactable", &CanvasGroup::interactable)
        .Add("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace pf
