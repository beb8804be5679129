// Affine transform operations; the vector helpers are inline in the header.
#include "util/vec.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Builds, combines, inverts and applies affine transforms kept as the top three rows of a 4x4
// matrix. The rotation, translation and scale builders start from this identity and overwrite only
// the entries they need, so the matrix's earlier contents are lost. Products, inverses and
// transforms read their input into locals before writing, which lets the in-place variants pass
// one object as source and destination. A point goes through the vector transform and then gains
// the translation column.
constexpr mat4 IDENTITY = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}};

// Scratch array handed to glMultMatrixf.

void sin_cos(float angle, float *s, float *c) {
    *s = static_cast<float>(std::sin(static_cast<double>(angle)));
    *c = static_cast<float>(std::cos(static_cast<double>(angle)));
}

} // namespace

void mat4_identity(mat4 *m) { *m = IDENTITY; }

// memcpy needs dst and src to be separate objects.
void mat4_copy(mat4 *dst, const mat4 *src) { std::memcpy(dst, src, sizeof(mat4)); }

// A positive angle turns +Y towards +Z: at a quarter turn c is about 0 and s is 1, so (0, 1, 0)
// becomes (0, 0, 1).
void mat4_rotation_x(mat4 *m, float angle) {
    float s, c;
    sin_cos(angle, &s, &c);
    mat4_identity(m);
    m->m[5] = c;
    m->m[6] = -s;
    m->m[9] = s;
    m->m[10] = c;
}

void mat4_rotation_y(mat4 *m, float angle) {
    float s, c;
    sin_cos(angle, &s, &c);
    mat4_identity(m);
    m->m[0] = c;
    m->m[2] = -s;
    m->m[8] = s;
    m->m[10] = c;
}

void mat4_rotation_z(mat4 *m, float angle) {
    float s, c;
    sin_cos(angle, &s, &c);
    mat4_identity(m);
    m->m[0] = c;
    m->m[1] = -s;
    m->m[4] = s;
    m->m[5] = c;
}

void mat4_translation(mat4 *m, float x, float y, float z) {
    mat4_identity(m);
    m->m[3] = x;
    m->m[7] = y;
    m->m[11] = z;
}

void mat4_translation_v(mat4 *m, const vec3 *v) { mat4_translation(m, v->x, v->y, v->z); }

void mat4_scale_uniform(mat4 *m, float s) { mat4_scale(m, s, s, s); }

void mat4_scale(mat4 *m, float sx, float sy, float sz) {
    mat4_identity(m);
    m->m[0] = sx;
    m->m[5] = sy;
    m->m[10] = sz;
}

// With a moving x by 5 and b scaling by 2, x = 1 is scaled to 2 and then moved to 7; swapping the
// operands gives 12.
void mat4_mul(mat4 *result, const mat4 *a, const mat4 *b) {
    // Work on copies so result may alias either operand.
    const mat4 x = *a;
    const mat4 y = *b;
    for (int r = 0; r < 3; r++) {
        const float *row = &x.m[4 * r];
        for (int c = 0; c < 3; c++)
            result->m[4 * r + c] = row[0] * y.m[c] + row[1] * y.m[4 + c] + row[2] * y.m[8 + c];
        // The unstored fourth row of b is 0 0 0 1, so a's own translation is added here and plays
        // no part in the 3x3 columns.
        result->m[4 * r + 3] = row[0] * y.m[3] + row[1] * y.m[7] + row[2] * y.m[11] + row[3];
    }
}

void mat4_mul_in_place(mat4 *m, const mat4 *b) { mat4_mul(m, m, b); }

// For a pure rotation this is the inverse, without a division; with scale in the block it is not.
void mat4_transpose_rotation(mat4 *dst, const mat4 *src) {
    const mat4 s = *src;
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3; c++)
            dst->m[4 * r + c] = s.m[4 * c + r];
        dst->m[4 * r + 3] = 0.f;
    }
}

void mat4_transpose_rotation_in_place(mat4 *m) { mat4_transpose_rotation(m, m); }

// Divides the adjugate of the 3x3 block by its determinant. Scale 2 with an x translation of 6 has
// determinant 8, so the diagonal becomes 4 / 8 = 0.5 and the x translation -(0.5 * 6) = -3.
void mat4_invert(mat4 *dst, const mat4 *src) {
    const float *a = src->m;
    const float r00 = a[0], r01 = a[1], r02 = a[2], t0 = a[3];
    const float r10 = a[4], r11 = a[5], r12 = a[6], t1 = a[7];
    const float r20 = a[8], r21 = a[9], r22 = a[10], t2 = a[11];

    const float det = r00 * (r11 * r22 - r21 * r12) -
                      ((r22 * r01 - r21 * r02) * r10 + (r11 * r02 - r01 * r12) * r20);
    const float inv = 1.f / det;

    mat4 out;
    out.m[0] = (r11 * r22 - r21 * r12) * inv;
    out.m[1] = (r21 * r02 - r01 * r22) * inv;
    out.m[2] = (r01 * r12 - r11 * r02) * inv;
    out.m[4] = (r20 * r12 - r10 * r22) * inv;
    out.m[5] = (r00 * r22 - r20 * r02) * inv;
    out.m[6] = (r10 * r02 - r00 * r12) * inv;
    out.m[8] = (r10 * r21 - r20 * r11) * inv;
    out.m[9] = (r20 * r01 - r00 * r21) * inv;
    out.m[10] = (r00 * r11 - r10 * r01) * inv;
    // Needs the finished inverse block: the old translation is undone after going through it.
    for (int r = 0; r < 3; r++) {
        const float *row = &out.m[4 * r];
        out.m[4 * r + 3] = -(row[0] * t0 + row[1] * t1 + row[2] * t2);
    }
    *dst = out;
}

void mat4_invert_in_place(mat4 *m) { mat4_invert(m, m); }

void mat4_column(const mat4 *m, vec3 *out, int axis) {
    if (axis < 1 || axis > 3)
        return;
    const int c = axis - 1;
    *out = {m->m[c], m->m[4 + c], m->m[8 + c]};
}

void mat4_row(const mat4 *m, vec3 *out, int axis) {
    if (axis < 1 || axis > 3)
        return;
    const float *row = &m->m[4 * (axis - 1)];
    *out = {row[0], row[1], row[2]};
}

void mat4_transform_point(vec3 *dst, const mat4 *m, const vec3 *src) {
    const vec3 p = *src;
    mat4_transform_vector(dst, m, &p);
    dst->x += m->m[3];
    dst->y += m->m[7];
    dst->z += m->m[11];
}

void mat4_transform_point_in_place(vec3 *p, const mat4 *m) { mat4_transform_point(p, m, p); }

// dst may equal src, but a dst that starts later within src would overwrite points not yet read.
void mat4_transform_points(vec3 *dst, const mat4 *m, const vec3 *src, int count) {
    for (int i = 0; i < count; i++)
        mat4_transform_point(&dst[i], m, &src[i]);
}

void mat4_transform_vector(vec3 *dst, const mat4 *m, const vec3 *src) {
    const vec3 v = *src;
    const float *a = m->m;
    dst->x = a[0] * v.x + a[1] * v.y + a[2] * v.z;
    dst->y = a[4] * v.x + a[5] * v.y + a[6] * v.z;
    dst->z = a[8] * v.x + a[9] * v.y + a[10] * v.z;
}

void mat4_transform_vector_in_place(vec3 *v, const mat4 *m) { mat4_transform_vector(v, m, v); }

void mat4_transform_vectors(vec3 *dst, const mat4 *m, const vec3 *src, int count) {
    for (int i = 0; i < count; i++)
        mat4_transform_vector(&dst[i], m, &src[i]);
}

void mat4_look_at(mat4 *m, const vec3 *eye, const vec3 *target) {
    vec3 f = vec3_sub(*target, *eye);
    vec3_normalize(&f);
    // World up (0, 1, 0) less its part along f, which leaves u perpendicular to f. The view
    // direction must not be parallel to Y, or nothing is left to normalize.
    vec3 u = {-f.y * f.x, 1.f - f.y * f.y, -f.y * f.z};
    vec3_normalize(&u);
    vec3 s = vec3_cross(u, f);
    vec3_normalize(&s);

    mat4 view = {{s.x, s.y, s.z, 0.f, u.x, u.y, u.z, 0.f, f.x, f.y, f.z, 0.f}};
    mat4 move;
    // The move applies first and brings the eye to the origin. From (0, 0, -5) towards the origin,
    // f is (0, 0, 1) and the target lands at z = 5.
    mat4_translation(&move, -eye->x, -eye->y, -eye->z);
    mat4_mul(m, &view, &move);
}

void mat4_print(const mat4 *m) {
    for (int r = 0; r < 3; r++) {
        const float *row = &m->m[4 * r];
        std::printf("[ %7.4f %7.4f %7.4f %7.4f ]\n", row[0], row[1], row[2], row[3]);
    }
    std::printf("[ %7.4f %7.4f %7.4f %7.4f ]\n", 0.f, 0.f, 0.f, 1.f);
}

// Swaps rows and columns, so the translation in m[3], m[7] and m[11] lands in out[12] to out[14],
// and fills in the unstored fourth row.
void mat4_to_gl(float out[16], const mat4 *m) {
    const float *a = m->m;
    for (int c = 0; c < 4; c++) {
        out[4 * c + 0] = a[c];
        out[4 * c + 1] = a[4 + c];
        out[4 * c + 2] = a[8 + c];
        out[4 * c + 3] = c == 3 ? 1.f : 0.f;
    }
}
