/*
 * Turns mouse, touch, controller ray and axis input into presses, drags, hover flags and selection
 * changes on UI controls, and answers raycasts against canvases. Every query gathers hits per root
 * canvas by walking its objects in draw order, then sorts the canvases and reverses each list so
 * the front of the result is the topmost graphic. The event system acts on that front hit alone,
 * and keeps a record per pointer so that a press, its moves and its release can be matched across
 * frames. Enabled systems share one list, and just the current one reads input. Clicks by path use
 * neither raycasts nor pointer records: they find the object by name and press its control
 * directly.
 */
#include "platform/ui/ui_events.h"

#include <array>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"

namespace pf {

// ---- Raycasts ---------------------------------------------------------------

namespace {

// The hits on one root canvas, in draw order.
struct CanvasHits {
    Canvas* canvas = nullptr;
    // Has meaning just when hits is not empty; canvases without hits are dropped before sorting.
    float nearest = 0.f;  // smallest hit distance
    std::vector<UiHit> hits;
};

// Where a ray meets a rect's plane inside the rect; nothing for rects seen
// edge-on, behind the origin or squashed to zero size.
std::optional<UiHit> HitRect(const RectTransform& rect, Vector3 origin, Vector3 direction) {
    const Transform& t = rect.GetTransform();
    const Vector3 scale = t.LossyScale();
    // A rect flattened in x or y has no area to hit, and its world points cannot be mapped back to
    // local ones.
    if (scale.x == 0.f || scale.y == 0.f) {
        return std::nullopt;
    }
    const Vector3 normal = t.Forward();
    const float facing = Vector3::Dot(direction, normal);
    if (std::abs(facing) < 1e-6f) {
        return std::nullopt;
    }
    // The normal appears in both the numerator and the denominator, so its sign cancels and a rect
    // is hit from the front or the back. With an origin at z -10000 looking along +z at a rect at
    // z 0, this gives 10000. The result counts in lengths of direction, so it is in world units
    // just for a unit vector.
    const float distance = Vector3::Dot(t.Position() - origin, normal) / facing;
    if (distance < 0.f) {
        return std::nullopt;
    }
    const Vector3 point = origin + direction * distance;
    // Rect() is relative to the pivot in local units, so the point has to be brought into the same
    // space; this also accounts for rotation and scale.
    const Vector3 local = t.InverseTransformPoint(point);
    if (!rect.Rect().Contains({local.x, local.y})) {
        return std::nullopt;
    }
    UiHit hit;
    hit.distance = distance;
    hit.worldPosition = point;
    return hit;
}

void CollectHits(const GameObject& object, Vector3 origin, Vector3 direction, CanvasHits& out) {
    // ActiveSelf is enough here: the walk starts at an active canvas and stops at the first
    // inactive object, so every ancestor up to that canvas has already passed.
    if (!object.ActiveSelf()) {
        return;
    }
    // A disabled nested canvas hides its whole subtree. Hits below an enabled nested canvas are
    // still credited to the root canvas, so the nested one's sortingOrder plays no part.
    if (const Canvas* nested = object.GetComponent<Canvas>(); nested && !nested->Enabled()) {
        return;
    }
    const RectTransform* rect = object.GetComponent<RectTransform>();
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        // Failing here skips the graphic but not the children, which are still visited below.
        // Alpha is not looked at, so a fully transparent graphic can be hit.
        if (!rect || !graphic->Enabled() || !graphic->raycastTarget || !CanvasGroup::AllowsRaycasts(object)) {
            continue;
        }
        if (auto hit = HitRect(*rect, origin, direction)) {
            hit->object = &graphic->GetGameObject();
            hit->graphic = graphic;
            hit->canvas = out.canvas;
            // The first hit has to seed the value, because the initial 0 would win every min.
            out.nearest = out.hits.empty() ? hit->distance : std::min(out.nearest, hit->distance);
            out.hits.push_back(*hit);
        }
    }
    // Parents are recorded before children and siblings in order, which is the draw order that
    // Order relies on when it reverses the list.
    for (const Transform* child : object.GetTransform().Children()) {
        CollectHits(child->GetGameObject(), origin, direction, out);
    }
}

std::vector<Canvas*> RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : FindObjectsOfType<Canvas>()) {
        // Nested canvases are left out because CollectHits reaches them from their root; listing
        // them too would report their graphics twice.
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) {
            roots.push_back(c);
        }
    }
    return roots;
}

// Screen-space canvases first by sorting order; world-space ones by distance,
// then sorting order; inside a canvas the last drawn first.
std::vector<UiHit> Order(std::vector<CanvasHits> groups) {
    // World canvases whose nearest hits are at 2 and 5 sort in that order whatever their
    // sortingOrder, which decides only at equal distances. The sort is stable, so canvases that
    // tie completely keep the order in which they were found.
    std::stable_sort(groups.begin(), groups.end(), [](const CanvasHits& a, const CanvasHits& b) {
        const bool aScreen = a.canvas->IsScreenSpace();
        const bool bScreen = b.canvas->IsScreenSpace();
        if (aScreen != bScreen) {
            return aScreen;
        }
        if (!aScreen && a.nearest != b.nearest) {
            return a.nearest < b.nearest;
        }
        return a.canvas->sortingOrder > b.canvas->sortingOrder;
    });
    std::vector<UiHit> ordered;
    for (const CanvasHits& g : groups) {
        ordered.insert(ordered.end(), g.hits.rbegin(), g.hits.rend());
    }
    return ordered;
}

// Far enough behind any overlay rect; the distance is reported as 0.
constexpr float kScreenRayStart = -1e4f;

}  // namespace

std::vector<UiHit> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<CanvasHits> groups;
    for (Canvas* canvas : RootCanvases()) {
        CanvasHits group;
        group.canvas = canvas;
        if (canvas->IsScreenSpace()) {
            // The root is matched to the current screen first, so that its world coordinates are
            // pixels and the screen point can serve as the ray's origin.
            canvas->ApplyScreenLayout();
            CollectHits(canvas->GetGameObject(), {screenPoint.x, screenPoint.y, kScreenRayStart},
                        Vector3::Forward, group);
            // The measured distances include the offset of the ray's start, about 10000 for a rect
            // at z 0, which means nothing to a caller.
            for (UiHit& hit : group.hits) {
                hit.distance = 0.f;
            }
            group.nearest = 0.f;
        } else {
            // Without its own camera and without a main camera there is no ray to cast, so the
            // canvas is skipped rather than failing the whole query.
            Camera* camera = canvas->worldCamera ? canvas->worldCamera.Get() : Camera::Main();
            if (!camera) {
                continue;
            }
            const InputRay ray = camera->ScreenPointToRay(screenPoint);
            CollectHits(canvas->GetGameObject(), ray.origin, ray.direction, group);
        }
        if (!group.hits.empty()) {
            groups.push_back(std::move(group));
        }
    }
    return Order(std::move(groups));
}

std::vector<UiHit> EventSystem::RaycastAll(const InputRay& ray) {
    // With a unit direction the hit distances are in world units and can be compared between
    // canvases, whatever length the caller's vector had.
    const Vector3 direction = ray.direction.Normalized();
    std::vector<CanvasHits> groups;
    if (direction == Vector3::Zero) {
        return {};
    }
    for (Canvas* canvas : RootCanvases()) {
        if (canvas->IsScreenSpace()) {
            continue;
        }
        CanvasHits group;
        group.canvas = canvas;
        CollectHits(canvas->GetGameObject(), ray.origin, direction, group);
        if (!group.hits.empty()) {
            groups.push_back(std::move(group));
        }
    }
    return Order(std::move(groups));
}

// ---- EventSystem ------------------------------------------------------------

namespace {
// Kept in the order of enabling, newest last. The list is built on first use, so it does not
// depend on the order in which static objects are initialised.
std::vector<Ref<EventSystem>>& EnabledSystems() {
    static std::vector<Ref<EventSystem>> systems;
    return systems;
}

// Looks at the topmost hit only: a graphic in front that belongs to no control blocks the controls
// behind it.
Selectable* SelectableAbove(const std::vector<UiHit>& hits) {
    if (hits.empty() || !hits.front().object) {
        return nullptr;
    }
    return hits.front().object->GetComponentInParent<Selectable>();
}

ScrollRect* ScrollAbove(const std::vector<UiHit>& hits) {
    if (hits.empty() || !hits.front().object) {
        return nullptr;
    }
    return hits.front().object->GetComponentInParent<ScrollRect>();
}

// A pressed slider on a screen-space canvas takes the value under the
// pointer along its width (world-space sliders keep theirs).
void SlideTo(Slider& slider, Vector2 point) {
    Canvas* canvas = slider.GetGameObject().GetComponentInParent<Canvas>();
    const RectTransform* rect = slider.GetComponent<RectTransform>();
    if (!canvas || !rect || !canvas->RootCanvas().IsScreenSpace() || !slider.IsInteractable()) {
        return;
    }
    // On a screen-space canvas the world corners are pixels, so they compare directly with the
    // pointer. Corners 0 and 3 are the ends of the bottom edge.
    const std::array<Vector3, 4> corners = rect->WorldCorners();
    const Vector2 left{corners[0].x, corners[0].y};
    const Vector2 across = Vector2{corners[3].x, corners[3].y} - left;
    const float length2 = Vector2::Dot(across, across);
    // Projects the pointer onto the bottom edge, ignoring how far it is above or below. With left
    // (100, 50), across (200, 0) and the pointer at (150, 90), the dot product is 50 * 200 = 10000
    // and length2 is 40000, giving 0.25. Past either end the value clamps to 0 or 1. A zero-width
    // rect would divide by zero, so it leaves the slider alone.
    if (length2 > 0.f) {
        slider.SetNormalizedValue(Mathf::Clamp01(Vector2::Dot(point - left, across) / length2));
    }
}

// Navigation axes count from this magnitude on.
constexpr float kMoveThreshold = 0.5f;
}  // namespace

EventSystem* EventSystem::Current() {
    auto& systems = EnabledSystems();
    // Empty references have to go before the loop, which dereferences each entry.
    std::erase_if(systems, [](const Ref<EventSystem>& s) { return !s; });
    for (auto it = systems.rbegin(); it != systems.rend(); ++it) {
        if ((*it)->IsActiveAndEnabled()) {
            return it->Get();
        }
    }
    return nullptr;
}

void EventSystem::OnEnable() {
    auto& systems = EnabledSystems();
    // Removing an earlier entry first keeps the list free of duplicates and moves a re-enabled
    // system to the end, where it becomes the current one.
    std::erase(systems, Ref<EventSystem>(this));
    systems.emplace_back(this);
}

void EventSystem::OnDisable() {
    std::erase(EnabledSystems(), Ref<EventSystem>(this));
}

void EventSystem::OnStart() {
    // A selection made before the start is kept.
    if (firstSelected && !selected) {
        SetSelectedGameObject(firstSelected.Get());
    }
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    selected = object;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // A pointer with no record, such as a finger that is not touching, gives false.
    return std::any_of(pointers.begin(), pointers.end(),
                       [&](const Pointer& p) { return p.id == pointerId && p.overUi; });
}

void EventSystem::OnUpdate() {
    if (Current() != this || !inputModule) {
        return;
    }
    // Navigation goes first, so a pointer press in the same frame has the later say on the
    // selection.
    ProcessNavigation();
    ProcessPointers();
}

void EventSystem::ProcessNavigation() {
    if (!sendNavigationEvents) {
        return;
    }
    GameObject* current = selected.Get();
    Selectable* control = current ? current->GetComponent<Selectable>() : nullptr;
    // Submit uses up the frame's navigation even when nothing is selected, so the axes are not
    // read and the repeat state stays as it was.
    if (Input::GetButtonDown(submitButton)) {
        if (control) {
            control->Press();
        }
        return;
    }
    if (Input::GetButtonDown(cancelButton)) {
        // The selection may be the drop-down or an item of its open list.
        if (Dropdown* dropdown =
                control ? control->GetGameObject().GetComponentInParent<Dropdown>() : nullptr) {
            // The list is hidden before the drop-down is selected, so the selection does not stay
            // on an item of a closed list.
            if (dropdown->IsExpanded()) {
                dropdown->Hide();
                dropdown->Select();
            }
        }
        return;
    }
    const float x = Input::GetAxisRaw(horizontalAxis);
    const float y = Input::GetAxisRaw(verticalAxis);
    std::optional<MoveDirection> direction;
    if (std::max(std::abs(x), std::abs(y)) >= kMoveThreshold) {
        // The stronger axis wins: x 0.6 with y -0.8 moves down. An exact tie goes to the vertical
        // axis.
        if (std::abs(x) > std::abs(y)) {
            direction = x > 0.f ? MoveDirection::Right : MoveDirection::Left;
        } else {
            direction = y > 0.f ? MoveDirection::Up : MoveDirection::Down;
        }
    }
    if (!direction) {
        // Forgetting the direction on release makes the next push count as fresh, so tapping
        // quickly moves once per tap without waiting for the delay.
        heldDirection.reset();
        return;
    }
    const double now = Time::RealTime();
    // An empty heldDirection differs from any direction, so both a first push and a change of
    // direction move at once.
    const bool fresh = direction != heldDirection;
    if (!fresh && now < nextMoveTime) {
        return;
    }
    heldDirection = direction;
    // With a delay of 0.5 and 10 actions per second, a push at 2.0 s moves then, again at 2.5 s,
    // then at 2.6 s and 2.7 s, each on the first frame at or after that time. The lower bound on
    // the rate avoids a division by zero; a rate of 0 repeats every 1000 s.
    nextMoveTime = now + (fresh ? repeatDelay : 1.0 / std::max(inputActionsPerSecond, 0.001f));
    if (control && control->IsActiveAndEnabled()) {
        control->OnMove(*direction);
    }
}

EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (Pointer& p : pointers) {
        if (p.id == id) {
            return p;
        }
    }
    // Adding a record may move the others in memory, so a reference returned earlier must not be
    // used after a call with a new id.
    Pointer& p = pointers.emplace_back();
    p.id = id;
    return p;
}

void EventSystem::Hover(Pointer& p, const std::vector<UiHit>& hits) {
    // overUi is true over any raycast graphic, while hovered needs a control, so a plain panel
    // counts as UI without highlighting anything. The control's own flag is set later, at the end
    // of ProcessPointers.
    p.overUi = !hits.empty();
    p.hovered = SelectableAbove(hits);
}

void EventSystem::PointerDown(Pointer& p, Vector2 position, const std::vector<UiHit>& hits) {
    p.down = true;
    p.dragging = false;
    p.pressPosition = position;
    p.lastPosition = position;
    Selectable* control = SelectableAbove(hits);
    p.pressed = control;
    // Found independently of the control, so a list can be dragged both by its empty background
    // and by a button inside it.
    p.scroll = ScrollAbove(hits);
    if (control) {
        control->pressed = true;
    }
    if (auto* slider = dynamic_cast<Slider*>(control)) {
        p.scroll.Reset();  // a slider inside a list drags its handle, not the list
        SlideTo(*slider, position);
    }
    const bool selects =
        control && control->IsInteractable() && control->navigation.mode != NavigationMode::None;
    SetSelectedGameObject(selects ? &control->GetGameObject() : nullptr);
}

void EventSystem::PointerMove(Pointer& p, Vector2 position) {
    Vector2 delta = position - p.lastPosition;
    // Updated before any early return, so the next delta covers one step and not all the movement
    // that was skipped.
    p.lastPosition = position;
    if (auto* slider = dynamic_cast<Slider*>(p.pressed.Get()); slider && p.down) {
        SlideTo(*slider, position);
        return;
    }
    ScrollRect* scroll = p.scroll.Get();
    if (!p.down || !scroll) {
        return;
    }
    if (!p.dragging) {
        // With a threshold of 10 and a press at x 100, a move to 106 does nothing. A further move
        // to 112 starts the drag with a delta of 12 instead of the last step of 6, so the first 6
        // pixels are not lost.
        if (Vector2::Distance(position, p.pressPosition) < dragThreshold) {
            return;
        }
        p.dragging = true;
        scroll->dragging = true;
        delta = position - p.pressPosition;  // the content catches up with the pointer
    }
    const RectTransform* content = scroll->content.Get();
    const Transform* space = content ? content->GetTransform().Parent() : nullptr;
    Canvas* canvas = scroll->GetGameObject().GetComponentInParent<Canvas>();
    // On a world-space canvas the content stays put, but the drag flags are already set, so the
    // release still does not click.
    if (!space || !canvas || !canvas->RootCanvas().IsScreenSpace()) {
        return;
    }
    // The content moves in its parent's units, so pixels are divided by that parent's scale: 12
    // pixels at scale 2 are 6 units.
    const Vector3 scale = space->LossyScale();
    scroll->DragBy({Mathf::SafeDivide(delta.x, scale.x), Mathf::SafeDivide(delta.y, scale.y)});
}

void EventSystem::PointerUp(Pointer& p, const std::vector<UiHit>& hits, bool canceled) {
    // A release with no recorded press, or a second release, changes nothing.
    if (!p.down) {
        return;
    }
    Selectable* control = p.pressed.Get();
    if (control) {
        control->pressed = false;
    }
    if (ScrollRect* scroll = p.scroll.Get()) {
        scroll->dragging = false;
    }
    // Decided before the record is cleared, since it needs both dragging and pressed. The release
    // has to have the same control on top as the press, so sliding off a button before letting go
    // cancels the click.
    const bool click = !canceled && !p.dragging && control && SelectableAbove(hits) == control;
    p.down = false;
    p.dragging = false;
    p.pressed.Reset();
    p.scroll.Reset();
    if (click) {
        // Comes last, when the record no longer holds the press, so whatever the press sets off
        // finds the pointer already released.
        control->Press();
    }
}

void EventSystem::ProcessPointers() {
    // All hover flags are cleared first and set again in a separate pass at the end, because two
    // pointers may rest on one control. Clearing and setting pointer by pointer would let one that
    // moved away erase the highlight of another. It must also come before records are erased
    // below, or their controls would stay highlighted.
    for (const Pointer& p : pointers) {
        if (Selectable* s = p.hovered.Get()) {
            s->hovered = false;
        }
    }
    if (Input::MousePresent()) {
        Pointer& mouse = PointerFor(kMousePointerId);
        const Vector2 position = Input::MousePosition();
        const std::vector<UiHit> hits = RaycastAll(position);
        Hover(mouse, hits);
        // Button down and button up are tested separately, so a press and release within one frame
        // still click. PointerDown stores the position itself, so no move is needed on that frame.
        if (Input::GetMouseButtonDown(0)) {
            PointerDown(mouse, position, hits);
        } else {
            PointerMove(mouse, position);
        }
        if (Input::GetMouseButtonUp(0)) {
            PointerUp(mouse, hits, false);
        }
    }
    // Fingers that lifted last frame are gone.
    std::erase_if(pointers, [](const Pointer& p) { return p.id >= 0 && !p.down; });
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        Pointer& finger = PointerFor(touch.fingerId);
        const std::vector<UiHit> hits = RaycastAll(touch.position);
        Hover(finger, hits);
        switch (touch.phase) {
            case TouchPhase::Began:
                PointerDown(finger, touch.position, hits);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                PointerMove(finger, touch.position);
                break;
            case TouchPhase::Ended:
                // The last position is applied before the release, so a quick swipe that crosses
                // the drag threshold only in its final step ends as a drag and not as a click.
                PointerMove(finger, touch.position);
                PointerUp(finger, hits, false);
                // The record stays for this frame, and without the reset the final pass would
                // highlight a control that no finger touches any more.
                finger.hovered.Reset();
                break;
            case TouchPhase::Canceled:
                PointerUp(finger, hits, true);
                finger.hovered.Reset();
                break;
        }
    }
    if (const std::optional<InputRay> ray = Input::PointerRay()) {
        // Only hover is updated for the controller: it has no press, so it neither selects nor
        // drags.
        Hover(PointerFor(kControllerPointerId), RaycastAll(*ray));
    } else {
        std::erase_if(pointers, [](const Pointer& p) { return p.id == kControllerPointerId; });
    }
    for (const Pointer& p : pointers) {
        if (Selectable* s = p.hovered.Get()) {
            s->hovered = true;
        }
    }
}

void EventSystem::Reflect(Fields<EventSystem>& f) {
    // Only the settings are registered; the selection, the pointer records, the repeat timing and
    // the input module switch are not.
    f.Add("horizontalAxis", &EventSystem::horizontalAxis)
        .Add("verticalAxis", &EventSystem::verticalAxis)
        .Add("submitButton", &EventSystem::submitButton)
        .Add("cancelButton", &EventSystem::cancelButton)
        .Add("repeatDelay", &EventSystem::repeatDelay)
        .Add("inputActionsPerSecond", &EventSystem::inputActionsPerSecond)
        .Add("sendNavigationEvents", &EventSystem::sendNavigationEvents)
        .Add("dragThreshold", &EventSystem::dragThreshold)
        .Add("firstSelected", &EventSystem::firstSelected);
}

// ---- Clicks by path ---------------------------------------------------------

namespace {
// The object at an absolute path, inactive ones included.
GameObject* ObjectAtPath(std::string_view path) {
    // The path needs a leading slash and at least one character after it.
    if (path.size() < 2 || path.front() != '/') {
        return nullptr;
    }
    path.remove_prefix(1);
    // "/Canvas/Menu/Play" splits into the root name "Canvas" and the rest "Menu/Play", which is
    // searched below that root. "/Canvas" has no second slash, so the root itself is the answer.
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : RootObjects()) {
        if (root->Name() != rootName) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return root;
        }
        // Roots may share a name: when the rest is not found under one, the search goes on with
        // the next.
        if (Transform* t = root->GetTransform().Find(path.substr(slash + 1))) {
            return &t->GetGameObject();
        }
    }
    return nullptr;
}

bool UnderDisabledCanvas(const GameObject& object) {
    // Starts at the object itself and goes up to the root, so a disabled canvas at any level
    // counts, as it does for raycasts.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const Canvas* c = t->GetGameObject().GetComponent<Canvas>();
        if (c && !c->Enabled()) {
            return true;
        }
    }
    return false;
}

std::string WhyNotClickable(const GameObject* object, const Selectable* control) {
    // The checks run in order and the first failure is the reason given; an empty string means the
    // click may go ahead. The null checks have to come before the lines that use the object and
    // the control.
    if (!object) {
        return "no such object";
    }
    if (!object->ActiveInHierarchy()) {
        return "the object is inactive";
    }
    if (!control) {
        return "no button, toggle, slider or drop-down on the object";
    }
    if (UnderDisabledCanvas(*object)) {
        return "its canvas is disabled";
    }
    if (!control->Enabled()) {
        return "the control is disabled";
    }
    if (!control->IsInteractable()) {
        return "the control is not interactable";
    }
    return {};
}
}  // namespace

namespace ui {

Status ClickByPath(const std::string& path) {
    GameObject* object = ObjectAtPath(path);
    Selectable* control = nullptr;
    if (object) {
        for (Selectable* s : object->GetComponents<Selectable>()) {
            // The first control of these four kinds in component order is used; other kinds of
            // Selectable are passed over.
            if (dynamic_cast<Button*>(s) || dynamic_cast<Toggle*>(s) || dynamic_cast<Slider*>(s) ||
                dynamic_cast<Dropdown*>(s)) {
                control = s;
                break;
            }
        }
    }
    const std::string why = WhyNotClickable(object, control);
    if (!why.empty()) {
        Log("UI click \"" + path + "\": " + why);
        return {false, why};
    }
    // Selecting comes before the press, so if the press itself changes the selection, that later
    // change stands. No raycast is made, so a control covered by another graphic can still be
    // clicked this way.
    control->Select();
    if (auto* slider = dynamic_cast<Slider*>(control)) {
        slider->StepForward();
    } else {
        control->Press();
    }
    return {true, {}};
}

}  // namespace ui

}  // namespace pf
