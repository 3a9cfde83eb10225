/*
 * Converts between world positions and screen pixels for a perspective camera that looks along its
 * local +z, and finds the enabled cameras. Both conversions scale by the tangent of half the
 * vertical field of view and by Aspect(), so a change to the formula in one needs the matching
 * change in the other.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/render/screen.h"

namespace pf {

float Camera::Aspect() const {
    if (aspectOverride > 0) {
        return aspectOverride;
    }
    // A screen without height gives 1, which avoids a division by zero.
    return Screen::Height() > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height())
                                : 1.f;
}

// Zero, negative and non-finite values leave the current aspect as it was; 0 is kept as the mark
// for following the screen.
void Camera::SetAspect(float aspect) {
    if (std::isfinite(aspect) && aspect > 0) {
        aspectOverride = aspect;
    }
}

void Camera::ResetAspect() {
    aspectOverride = 0;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 local = GetTransform().InverseTransformDirection(world - GetTransform().Position());
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    const float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    // A point level with the camera has no projection, so the screen centre stands in. Points
    // behind it are still projected, mirrored, so callers must check that z is positive.
    if (local.z == 0.f || tanHalf == 0.f) {
        return {w * 0.5f, h * 0.5f, local.z};
    }
    // Normalised device coordinates in -1…1 on both axes.
    const float ndcY = local.y / (local.z * tanHalf);
    // At 60 degrees tanHalf is about 0.577, so 10 m ahead a local.y of 5.77 gives ndcY 1, the top
    // edge.
    const float ndcX = local.x / (local.z * tanHalf * Aspect());
    return {(ndcX + 1.f) * 0.5f * w, (ndcY + 1.f) * 0.5f * h, local.z};
}

InputRay Camera::ScreenPointToRay(const Vector2& pixels) const {
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    const float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    const float ndcX = w > 0 ? pixels.x / w * 2.f - 1.f : 0.f;
    const float ndcY = h > 0 ? pixels.y / h * 2.f - 1.f : 0.f;
    // The point seen through the pixel on the plane one unit ahead.
    const Vector3 local{ndcX * tanHalf * Aspect(), ndcY * tanHalf, 1.f};
    return {GetTransform().Position(), GetTransform().TransformDirection(local).Normalized()};
}

Camera* Camera::Main() {
    for (Camera* c : FindObjectsOfType<Camera>()) {
        if (c->Enabled() && c->CompareTag("MainCamera")) {
            return c;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    for (Camera* c : FindObjectsOfType<Camera>()) {
        if (c->Enabled()) {
            out.push_back(c);
        }
    }
    return out;
}

void Camera::Reflect(Fields<Camera>& f) {
    f.Add("fieldOfView", &Camera::fieldOfView)
        .Add("nearClipPlane", &Camera::nearClipPlane)
        .Add("farClipPlane", &Camera::farClipPlane)
        .Add("depth", &Camera::depth)
        .Add("clearFlags", &Camera::clearFlags)
        .Add("backgroundColor", &Camera::backgroundColor)
        .Add("cullingMask", &Camera::cullingMask)
        .Add("stereoTargetEye", &Camera::stereoTargetEye);
}

}  // namespace pf
