#pragma once
// The UI event system: the selected control, navigation by the axes and the
// Submit / Cancel buttons, pointer events, and raycasts against canvases.
//
// Each frame (its OnUpdate) the current EventSystem reads pf::Input:
//  - navigation, when sendNavigationEvents: Submit (button edge) presses the
//    selected control; Cancel closes an open drop-down list (the drop-down or
//    one of its items selected); otherwise the larger
//    of the raw horizontal / vertical axes (at least 0.5) moves the selection
//    once when it is first pushed, again after repeatDelay seconds and then
//    inputActionsPerSecond times a second (real time, so menus work while the
//    game is paused). Nothing moves without a selection.
//  - pointers: the mouse (left button) and every touch, hit by screen point.
//    Pressing selects the interactable control hit (pressing anywhere else
//    clears the selection); releasing over the same control presses it
//    (Selectable::Press). A slider on a screen-space canvas takes the value
//    under the pointer from the press on and follows it while held. Under a
//    ScrollRect, moving dragThreshold pixels or
//    more turns the press into a drag instead: the content follows the
//    pointer (screen-space canvases) and no click follows.
//  - the headset controller's pointer ray (Input::PointerRay) highlights the
//    control it rests on; clicking with it is left to the game's pointer code,
//    which uses RaycastAll(const InputRay&).

#include <optional>
#include <string>
#include <vector>

#include "platform/core/status.h"
#include "platform/input/input.h"
#include "platform/ui/ui_widgets.h"

namespace pf {

// One graphic hit by a raycast.
struct UiHit {
    Ref<GameObject> object;  // the graphic's object
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;     // the root canvas
    float distance = 0.f;   // along the ray (world units); 0 for screen-space canvases
    Vector3 worldPosition;  // where the ray met the rect (pixels on screen-space canvases)
};

class EventSystem : public Component {
public:
    static constexpr int kMousePointerId = -1;       // touches use their finger id
    static constexpr int kControllerPointerId = -2;  // the headset controller's ray

    // The input module's names; the game may swap the axis names.
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string submitButton = "Submit";
    std::string cancelButton = "Cancel";
    float repeatDelay = 0.5f;            // s before a held axis repeats
    float inputActionsPerSecond = 10.f;  // repeats per second after the delay
    bool sendNavigationEvents = true;
    float dragThreshold = 10.f;     // pixels a pointer moves before a press becomes a drag
    Ref<GameObject> firstSelected;  // selected when the system first starts

    // The most recently enabled event system still enabled, or nullptr.
    static EventSystem* Current();

    GameObject* CurrentSelectedGameObject() const { return selected.Get(); }
    void SetSelectedGameObject(GameObject* object);  // nullptr clears
    // The standard pointer/keyboard input module: without it the system reads
    // no navigation and no pointers (the game's own pointer code clicks;
    // scripted clicks still arrive). There is no way to add it back.
    bool HasInputModule() const { return inputModule; }
    void RemoveInputModule() { inputModule = false; }
    // Whether that pointer's last raycast this frame hit any UI graphic.
    bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;

    // Every pointer-target graphic under an enabled, active canvas whose rect
    // contains the point, ordered topmost / nearest first: screen-space
    // canvases first (higher sortingOrder first), then world-space canvases by
    // distance (nearer first, then higher sortingOrder); inside one canvas the
    // later-drawn graphic (later in the hierarchy) first. Graphics under a
    // CanvasGroup that does not block raycasts are skipped.
    // A screen point (pixels, origin lower left) hits screen-space rects
    // directly and world-space canvases through their event camera.
    static std::vector<UiHit> RaycastAll(Vector2 screenPoint);
    // A world ray hits world-space canvases only.
    static std::vector<UiHit> RaycastAll(const InputRay& ray);

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;
    static void Reflect(Fields<EventSystem>& f);

private:
    struct Pointer {
        int id = kMousePointerId;
        Vector2 pressPosition;
        Vector2 lastPosition;
        Ref<Selectable> pressed;
        Ref<ScrollRect> scroll;
        bool down = false;
        bool dragging = false;
        bool overUi = false;
        Ref<Selectable> hovered;
    };

    void ProcessNavigation();
    void ProcessPointers();
    Pointer& PointerFor(int id);
    void Hover(Pointer& p, const std::vector<UiHit>& hits);
    void PointerDown(Pointer& p, Vector2 position, const std::vector<UiHit>& hits);
    void PointerMove(Pointer& p, Vector2 position);
    void PointerUp(Pointer& p, const std::vector<UiHit>& hits, bool canceled);

    bool inputModule = true;
    Ref<GameObject> selected;
    std::vector<Pointer> pointers;
    std::optional<MoveDirection> heldDirection;
    double nextMoveTime = 0;
};

namespace ui {

// A click from the input timeline on the object at an absolute path
// ("/Canvas/Menu Panel/Play Button"): a Button is clicked, a Toggle flipped,
// a Slider stepped (Slider::StepForward), a Dropdown opened, and the control
// becomes the selection. Refused, with one log line naming the path and why,
// when the object is missing, inactive, has no such control, the control or
// its canvas is disabled, or it is not interactable.
Status ClickByPath(const std::string& path);

}  // namespace ui

}  // namespace pf
