/*
 * Builds and combines the 4×4 matrices that carry points from an object to the world, to the
 * camera's frame and on to clip space. Matrices act on column vectors, so in a product the
 * right-hand factor applies first, as in projection * view * pose. The builders fill elements
 * directly, with the translation in m[12] to m[14]; the perspective matrix alone writes the bottom
 * row so that w becomes the depth.
 */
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

// Each column is where one scaled object axis lands in the world, so a point is scaled first, then
// rotated, then moved.
Mat4 Mat4::Pose(Vector3 position, Quaternion rotation, Vector3 scale) {
    Mat4 r;
    SetColumn(r, 0, rotation * Vector3{scale.x, 0.f, 0.f}, 0.f);
    SetColumn(r, 1, rotation * Vector3{0.f, scale.y, 0.f}, 0.f);
    SetColumn(r, 2, rotation * Vector3{0.f, 0.f, scale.z}, 0.f);
    SetColumn(r, 3, position, 1.f);
    return r;
}

// The inverse of a rotation is its transpose, so the camera's axes become rows, and the
// translation is the position measured along each axis with its sign turned. An unrotated camera
// at z = -10 sees the world origin at z = 10.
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

// m[11] copies z into w for the later divide. With near 1 and far 3, m[10] is 2 and m[14] is -3: z
// = 1 gives -1 / 1 = -1 and z = 3 gives 3 / 3 = 1. The planes must differ, and aspect and the
// angle must not be zero.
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

// Both sizes must be non-zero. At width 800, x = 0 maps to -1, 400 to 0 and 800 to 1.
Mat4 Mat4::Pixels(float width, float height) {
    Mat4 r = Identity();
    r.m[0] = 2.f / width;
    r.m[5] = 2.f / height;
    r.m[10] = -1.f;
    r.m[12] = -1.f;
    r.m[13] = -1.f;
    return r;
}

// Scales and shifts each axis on its own and leaves w at 1, so depth stays linear: with near 10
// and far 30, z = 10 gives 1 - 2 = -1 and z = 30 gives 3 - 2 = 1. Opposite sides must differ.
Mat4 Mat4::Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    Mat4 r = Identity();
    r.m[0] = 2.f / (right - left);
    r.m[5] = 2.f / (top - bottom);
    r.m[10] = 2.f / (farPlane - nearPlane);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

// Takes w as 1 and drops the resulting w, so this suits poses, views and orthographic matrices but
// not a perspective one, which still needs the divide.
Vector3 Mat4::TransformPoint(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Mat4 Mat4::Inverse() const {
    // Cofactor expansion (the classic 4×4 adjugate), in double for headroom.
    const auto& a = m;
    double inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The first elements of the four columns' cofactors are reused here, so the determinant costs
    // four products more.
    const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // Only an exact zero or a non-finite determinant counts as singular, for example when a pose
    // has a zero scale and thus an all-zero column.
    if (det == 0.0 || !std::isfinite(det)) {
        return Identity();
    }
    Mat4 r;
    for (int i = 0; i < 16; ++i) {
        r.m[static_cast<size_t>(i)] = static_cast<float>(inv[i] / det);
    }
    return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.f;
            for (int k = 0; k < 4; ++k) {
                // Row of a times column of b; k walks the columns of a and the rows of b.
                sum += a.m[k * 4 + row] * b.m[c * 4 + k];
            }
            r.m[c * 4 + row] = sum;
        }
    }
    return r;
}

}  // namespace pf
