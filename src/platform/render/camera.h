#pragma once
// A camera: what it draws and how it projects. Headless runs keep the state;
// the window build draws from it.

#include <vector>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/input/input.h"

namespace pf {

enum class ClearFlags : int32_t { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
inline constexpr EnumEntry<ClearFlags> kClearFlagsNames[] = {{"Skybox", ClearFlags::Skybox},
                                                             {"SolidColor", ClearFlags::SolidColor},
                                                             {"Depth", ClearFlags::Depth},
                                                             {"Nothing", ClearFlags::Nothing}};
constexpr std::span<const EnumEntry<ClearFlags>> EnumNames(ClearFlags) {
    return kClearFlagsNames;
}

// Which eye a camera renders in a headset view.
enum class StereoEye : int32_t { Both = 0, Left = 1, Right = 2, None = 3 };
inline constexpr EnumEntry<StereoEye> kStereoEyeNames[] = {{"Both", StereoEye::Both},
                                                           {"Left", StereoEye::Left},
                                                           {"Right", StereoEye::Right},
                                                           {"None", StereoEye::None}};
constexpr std::span<const EnumEntry<StereoEye>> EnumNames(StereoEye) {
    return kStereoEyeNames;
}

class Camera : public Component {
public:
    float fieldOfView = 60.f;     // vertical (degrees), 1…179
    float nearClipPlane = 0.3f;   // (m) > 0
    float farClipPlane = 1000.f;  // (m) > near
    float depth = 0.f;            // higher draws later (on top)
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0.f};
    LayerMask cullingMask = LayerMask::Everything();
    StereoEye stereoTargetEye = StereoEye::Both;

    // Width / height of the view; follows the screen until set.
    float Aspect() const;
    void SetAspect(float aspect);
    void ResetAspect();

    // Pixels with the origin at the lower left; z = distance in front (m).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    InputRay ScreenPointToRay(const Vector2& pixels) const;

    // The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* Main();
    // Every enabled camera in the loaded scenes, in lookup order.
    static std::vector<Camera*> AllCameras();

    static void Reflect(Fields<Camera>& f);

private:
    float aspectOverride = 0.f;  // 0 = follow the screen
};

// The lens-flare layer of a camera: while enabled, the camera draws the
// flares of the lights it sees. Phone-viewer rigs switch it off.
class FlareLayer : public Component {
public:
    static void Reflect(Fields<FlareLayer>&) {}
};

}  // namespace pf
