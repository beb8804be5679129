// Vectors and affine transforms shared by the whole game: vec2 for the arena
// plane, vec3 for space, mat4 for affine transforms stored as three rows of
// four floats (the fourth row is always 0 0 0 1 and is not stored).
// Angles here are radians.
#pragma once

#include <cmath>

struct vec2 {
    float x, y;
};

struct vec3 {
    float x, y, z;
};

// Row-major: element (row r, column c) is m[4 * r + c]; column 3 is the translation.
struct mat4 {
    float m[12];
};

inline vec2 vec2_add(vec2 a, vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline vec2 vec2_sub(vec2 a, vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline vec2 vec2_scale(vec2 a, float s) { return {a.x * s, a.y * s}; }
inline float vec2_dot(vec2 a, vec2 b) { return a.x * b.x + a.y * b.y; }
inline float vec2_length_squared(const vec2 *v) { return v->x * v->x + v->y * v->y; }
inline float vec2_length(const vec2 *v) { return std::sqrt(vec2_length_squared(v)); }

// Divides by the length; callers that must not meet a zero vector check first.
inline void vec2_normalize(vec2 *v) {
    float length = vec2_length(v);
    v->x /= length;
    v->y /= length;
}

inline vec3 vec3_add(vec3 a, vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline vec3 vec3_sub(vec3 a, vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline vec3 vec3_scale(vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float vec3_dot(vec3 a, vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float vec3_length_squared(const vec3 *v) { return vec3_dot(*v, *v); }
inline float vec3_length(const vec3 *v) { return std::sqrt(vec3_length_squared(v)); }

inline vec3 vec3_cross(vec3 a, vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A zero vector is left as it is.
inline void vec3_normalize(vec3 *v) {
    float length = vec3_length(v);
    if (length != 0.f) {
        v->x /= length;
        v->y /= length;
        v->z /= length;
    }
}

void mat4_identity(mat4 *m);
void mat4_copy(mat4 *dst, const mat4 *src);
void mat4_rotation_x(mat4 *m, float angle);
// A positive angle turns +X towards +Z (the opposite sense of the other two).
void mat4_rotation_y(mat4 *m, float angle);
void mat4_rotation_z(mat4 *m, float angle);
void mat4_translation(mat4 *m, float x, float y, float z);
void mat4_translation_v(mat4 *m, const vec3 *v);
void mat4_scale_uniform(mat4 *m, float s);
void mat4_scale(mat4 *m, float sx, float sy, float sz);
// result = a x b (b applies first); result may be the same object as a or b.
void mat4_mul(mat4 *result, const mat4 *a, const mat4 *b);
void mat4_mul_in_place(mat4 *m, const mat4 *b);
// The transposed 3x3 block with no translation.
void mat4_transpose_rotation(mat4 *dst, const mat4 *src);
void mat4_transpose_rotation_in_place(mat4 *m);
// Affine inverse; a singular matrix gives non-finite entries.
void mat4_invert(mat4 *dst, const mat4 *src);
void mat4_invert_in_place(mat4 *m);
// axis 1, 2 or 3 selects column 0, 1 or 2 of the 3x3 block; other values leave out alone.
void mat4_column(const mat4 *m, vec3 *out, int axis);
// axis 1, 2 or 3 selects row 0, 1 or 2 of the 3x3 block; other values leave out alone.
void mat4_row(const mat4 *m, vec3 *out, int axis);
void mat4_transform_point(vec3 *dst, const mat4 *m, const vec3 *src);
void mat4_transform_point_in_place(vec3 *p, const mat4 *m);
void mat4_transform_points(vec3 *dst, const mat4 *m, const vec3 *src, int count);
// Direction or normal: the 3x3 block only.
void mat4_transform_vector(vec3 *dst, const mat4 *m, const vec3 *src);
void mat4_transform_vector_in_place(vec3 *v, const mat4 *m);
void mat4_transform_vectors(vec3 *dst, const mat4 *m, const vec3 *src, int count);
// View transform looking from eye towards target along +Z of the view space.
void mat4_look_at(mat4 *m, const vec3 *eye, const vec3 *target);
void mat4_print(const mat4 *m);
// Column-major 16 floats for OpenGL.
void mat4_to_gl(float out[16], const mat4 *m);
