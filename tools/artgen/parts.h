// Parts the models are built from: small vector arithmetic, spikes, boxes,
// rings of bumps and solids of revolution about any axis.
#pragma once

#include "model.h"

constexpr float PARTS_PI = 3.14159265f;

inline vec3f v3(float x, float y, float z) {
    return {x, y, z};
}
inline vec3f operator+(vec3f a, vec3f b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline vec3f operator-(vec3f a, vec3f b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline vec3f operator*(vec3f a, float k) {
    return {a.x * k, a.y * k, a.z * k};
}
inline float dot(vec3f a, vec3f b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline vec3f cross(vec3f a, vec3f b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
vec3f parts_normalize(vec3f a);

// Two unit vectors square to axis and to each other.
void parts_basis(vec3f axis, vec3f *u, vec3f *w);

// A pointed spike of n sides from a base ring of the given radius around
// base (left open: it sits in the body) along axis (unit length) for length;
// the last tip_fraction of it in the tip material.
void parts_spike(model &m, int body, int tip, vec3f base, vec3f axis, float radius, float length,
                 int sides, float tip_fraction);

// A box between two opposite corners, every face outwards.
void parts_box(model &m, int material, vec3f lo, vec3f hi);

// A surface of revolution about axis through origin: profile points
// (radius, distance along axis), materials[i] between points i and i + 1;
// a radius of 0 closes that end in a point.
void parts_lathe(model &m, const std::vector<vec2f> &profile, const std::vector<int> &materials,
                 int segments, float phase, vec3f origin, vec3f axis);

// A flat blade: a convex polygon in a plane given as 2-D outline points (along u
// and w around centre), thickened by half_thickness each side along the
// plane's normal u x w, and closed round its edge.
void parts_blade(model &m, int face, int edge, vec3f centre, vec3f u, vec3f w,
                 const std::vector<vec2f> &outline, float half_thickness);
