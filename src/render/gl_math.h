#pragma once
// Column-major 4×4 matrices for the shaders. The view space is the camera's
// own left-handed frame (x right, y up, z forward), so the projection divides
// by +z and maps near…far to OpenGL's -1…1 depth.

#include <array>

#include "platform/core/math.h"

namespace pf {

struct Mat4 {
    std::array<float, 16> m{};  // m[column * 4 + row]

    static Mat4 Identity();
    // Translation, rotation and per-axis scale (the object's world pose).
    static Mat4 Pose(Vector3 position, Quaternion rotation, Vector3 scale);
    // World to the camera's frame.
    static Mat4 View(Vector3 position, Quaternion rotation);
    // The camera's frame to clip space; fieldOfView vertical (degrees), aspect = width / height.
    static Mat4 Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane);
    // Pixels (origin lower left) to clip space.
    static Mat4 Pixels(float width, float height);
    // A box of the camera's frame (x left…right, y bottom…top, z near…far) to clip space.
    static Mat4 Orthographic(float left, float right, float bottom, float top, float nearPlane,
                             float farPlane);

    Vector3 TransformPoint(Vector3 p) const;
    // The inverse; the identity for a singular matrix.
    Mat4 Inverse() const;
};

Mat4 operator*(const Mat4& a, const Mat4& b);

}  // namespace pf
