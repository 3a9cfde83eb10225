#pragma once
// UI layout: canvases, their scaler, rect transforms and canvas groups.
//
// A UI object carries a RectTransform next to its Transform. The Transform
// stays the truth for position, rotation and scale; the RectTransform adds
// anchors, pivot and size, and reads or writes the position as an anchored
// position (measured from the anchor point inside the parent's rect).
//
// Units: a world-space canvas is a plane in the 3D world placed by its
// object's transform, its rects measured in its local units (scale the canvas
// object to turn them into metres). A screen-space canvas is laid out in
// screen pixels with the origin at the lower left: its root is kept at the
// screen centre, sized to the screen divided by the scaler's factor and scaled
// by that factor, so the world position of any rect under it is in pixels.

#include <array>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/render/camera.h"

namespace pf {

// An axis-aligned rectangle; x, y is the lower-left corner.
struct UiRect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }

    static void Reflect(Fields<UiRect>& f);
};

class RectTransform : public Component {
public:
    // Anchors and pivot are fractions of the parent's rect (0..1 nominally,
    // not clamped); the default is the centre.
    Vector2 AnchorMin() const { return anchorMin; }
    Vector2 AnchorMax() const { return anchorMax; }
    Vector2 Pivot() const { return pivot; }
    // Size beyond the anchored span: with equal anchors it is the size.
    Vector2 SizeDelta() const { return sizeDelta; }
    // Every setter keeps the anchored position of this rect and of the rects
    // below it, so stretched children follow a resized parent.
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetPivot(Vector2 value);
    void SetSizeDelta(Vector2 value);
    // Sets the rect's width / height with the current anchors (adjusts sizeDelta).
    void SetWidth(float width);
    void SetHeight(float height);

    // Position of the pivot relative to the anchor point, in the parent's
    // local units; 3D adds the local z (depth) of the transform.
    Vector2 AnchoredPosition() const;
    Vector3 AnchoredPosition3D() const;
    void SetAnchoredPosition(Vector2 value);  // keeps z
    void SetAnchoredPosition3D(Vector3 value);

    // The rect in local units, relative to the pivot.
    UiRect Rect() const;
    // Bottom-left, top-left, top-right, bottom-right in world units.
    std::array<Vector3, 4> WorldCorners() const;
    // The RectTransform of the parent object, or nullptr.
    RectTransform* ParentRect() const;

    // Places the object at its scene anchored position (z from the transform).
    void OnCreate() override;
    static void Reflect(Fields<RectTransform>& f);

private:
    Vector2 AnchorReference() const;
    // Runs `change` and then restores every anchored position below and at this rect.
    template <class F>
    void ChangeKeepingLayout(F&& change);

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.f, 100.f};
    Vector2 sceneAnchoredPosition;  // applied once at creation; the transform holds it afterwards
};

enum class CanvasRenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
inline constexpr EnumEntry<CanvasRenderMode> kCanvasRenderModeNames[] = {
    {"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
    {"ScreenSpaceCamera", CanvasRenderMode::ScreenSpaceCamera},
    {"WorldSpace", CanvasRenderMode::WorldSpace}};
constexpr std::span<const EnumEntry<CanvasRenderMode>> EnumNames(CanvasRenderMode) {
    return kCanvasRenderModeNames;
}

// The root of a UI tree. A disabled canvas neither draws nor takes raycasts.
// ScreenSpaceCamera is laid out and hit like an overlay here; the window build
// may draw it in front of its camera.
class Canvas : public Component {
public:
    // World-space canvases: the camera whose screen points are turned into
    // rays (the event camera); empty = the main camera.
    Ref<Camera> worldCamera;
    // Higher draws on top and is hit first, among screen-space canvases and
    // among world-space canvases at the same distance.
    int32_t sortingOrder = 0;

    CanvasRenderMode RenderMode() const { return renderMode; }
    // Switching keeps the transform; a screen-space root is laid out at once.
    void SetRenderMode(CanvasRenderMode mode);
    bool IsRootCanvas() const;  // no Canvas on any parent
    Canvas& RootCanvas();
    bool IsScreenSpace() const { return renderMode != CanvasRenderMode::WorldSpace; }
    // The enabled scaler's factor for a screen-space canvas, else 1.
    float ScaleFactor() const;
    // Keeps a screen-space root matched to the screen (size, centre, scale).
    void ApplyScreenLayout();

    void OnEnable() override;
    void OnUpdate() override;
    static void Reflect(Fields<Canvas>& f);

private:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    bool reportedMissingRect = false;
};

// Scales a screen-space canvas with the screen: the factor is
// 2^lerp(log2(width / reference.x), log2(height / reference.y), match),
// so match 0 follows the width, 1 the height.
class CanvasScaler : public Component {
public:
    Vector2 referenceResolution{800.f, 600.f};  // pixels, both > 0
    float matchWidthOrHeight = 0.f;             // 0..1

    float ScaleFactorFor(float screenWidth, float screenHeight) const;
    static void Reflect(Fields<CanvasScaler>& f);
};

// Fades, locks or lets pointers through a whole subtree. Groups multiply down
// the hierarchy until one with ignoreParentGroups. Disabled groups count as absent.
class CanvasGroup : public Component {
public:
    float alpha = 1.f;           // 0..1, multiplies the drawn alpha of every graphic below
    bool interactable = true;    // false: every selectable below is not interactable
    bool blocksRaycasts = true;  // false: graphics below are not hit by raycasts
    bool ignoreParentGroups = false;

    // Whether the groups on `object` and above let selectables be used / raycasts hit.
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);
    // The product of the group alphas on `object` and above.
    static float AlphaAt(const GameObject& object);

    static void Reflect(Fields<CanvasGroup>& f);
};

}  // namespace pf
