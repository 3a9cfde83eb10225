#include "render/gl_math.h"

#include <cmath>

namespace pf {

namespace {
void SetColumn(Mat4& out, int column, Vector3 v, float w) {
    out.m[column * 4 + 0] = v.x;
    out.m[column * 4 + 1] = v.y;
    out.m[column * 4 + 2] = v.z;
    out.m[column * 4 + 3] = w;
}
}  // namespace

Mat4 Mat4::Identity() {
    Mat4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.f;
    return r;
}

Mat4 Mat4::Pose(Vector3 position, Quaternion rotation, Vector3 scale) {
    Mat4 r;
    SetColumn(r, 0, rotation * Vector3{scale.x, 0.f, 0.f}, 0.f);
    SetColumn(r, 1, rotation * Vector3{0.f, scale.y, 0.f}, 0.f);
    SetColumn(r, 2, rotation * Vector3{0.f, 0.f, scale.z}, 0.f);
    SetColumn(r, 3, position, 1.f);
    return r;
}

Mat4 Mat4::View(Vector3 position, Quaternion rotation) {
    const Vector3 axes[3] = {rotation * Vector3::Right, rotation * Vector3::Up, rotation * Vector3::Forward};
    Mat4 r = Identity();
    for (int row = 0; row < 3; ++row) {
        r.m[0 * 4 + row] = axes[row].x;
        r.m[1 * 4 + row] = axes[row].y;
        r.m[2 * 4 + row] = axes[row].z;
        r.m[3 * 4 + row] = -Vector3::Dot(axes[row], position);
    }
    return r;
}

Mat4 Mat4::Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane) {
    const float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    Mat4 r;
    r.m[0] = 1.f / (tanHalf * aspect);
    r.m[5] = 1.f / tanHalf;
    r.m[10] = (farPlane + nearPlane) / (farPlane - nearPlane);
    r.m[11] = 1.f;
    r.m[14] = -2.f * farPlane * nearPlane / (farPlane - nearPlane);
    return r;
}

Mat4 Mat4::Pixels(float width, float height) {
    Mat4 r = Identity();
    r.m[0] = 2.f / width;
    r.m[5] = 2.f / height;
    r.m[10] = -1.f;
    r.m[12] = -1.f;
    r.m[13] = -1.f;
    return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[k * 4 + row] * b.m[c * 4 + k];
            }
            r.m[c * 4 + row] = sum;
        }
    }
    return r;
}

}  // namespace pf
