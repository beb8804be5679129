// Parts the models are built from.
#include "parts.h"

#include <cmath>

// Cuts spikes, boxes, solids of revolution and blades into planar faces and appends them to a
// model. Each face goes to model_add_face with a point on its inner side, so the corners here need
// only run round the face, in either direction. Spikes and solids of revolution take the plane of
// their rings from parts_basis, which needs a unit axis; a blade is given its own two directions.
// A zero vector passes through parts_normalize unchanged.
vec3f parts_normalize(vec3f a) {
    const float len = std::sqrt(dot(a, a));
    return len > 0 ? a * (1 / len) : a;
}

void parts_basis(vec3f axis, vec3f *u, vec3f *w) {
    // ref must not be nearly parallel to axis, or the cross product would shrink towards zero. An
    // axis of (0, 0, 1) takes the x direction and gives u = (0, 1, 0) and w = (-1, 0, 0).
    const vec3f ref = std::fabs(axis.z) < 0.9f ? v3(0, 0, 1) : v3(1, 0, 0);
    *u = parts_normalize(cross(axis, ref));
    *w = cross(axis, *u);
}

void parts_spike(model &m, int body, int tip, vec3f base, vec3f axis, float radius, float length,
                 int sides, float tip_fraction) {
    vec3f u, w;
    parts_basis(axis, &u, &w);
    // With length 2 and tip_fraction 0.25 the neck is at 1.5 and its ring has a quarter of the
    // base radius, so body and tip share one straight slope.
    const float neck = length * (1 - tip_fraction);
    const vec3f apex = base + axis * length, neck_centre = base + axis * neck;
    auto ring = [&](float r, vec3f c, int i) {
        const float a = 2 * PARTS_PI * i / sides;
        return c + u * (r * std::cos(a)) + w * (r * std::sin(a));
    };
    for (int i = 0; i < sides; i++) {
        const vec3f b0 = ring(radius, base, i), b1 = ring(radius, base, i + 1);
        // At a tip_fraction of 1 the neck would fall on the base, so each side is one triangle in
        // the tip material.
        if (tip_fraction < 1) {
            const float rn = radius * tip_fraction;
            const vec3f n0 = ring(rn, neck_centre, i), n1 = ring(rn, neck_centre, i + 1);
            model_add_face(m, body, {b0, b1, n1, n0}, base + axis * (neck * 0.5f));
            model_add_face(m, tip, {n0, n1, apex}, neck_centre);
        } else {
            model_add_face(m, tip, {b0, b1, apex}, base);
        }
    }
}

void parts_box(model &m, int material, vec3f lo, vec3f hi) {
    const vec3f mid = (lo + hi) * 0.5f;
    auto p = [&](int x, int y, int z) {
        return v3(x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z);
    };
    model_add_face(m, material, {p(0, 0, 0), p(1, 0, 0), p(1, 1, 0), p(0, 1, 0)}, mid);
    model_add_face(m, material, {p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1)}, mid);
    model_add_face(m, material, {p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1)}, mid);
    model_add_face(m, material, {p(0, 1, 0), p(1, 1, 0), p(1, 1, 1), p(0, 1, 1)}, mid);
    model_add_face(m, material, {p(0, 0, 0), p(0, 1, 0), p(0, 1, 1), p(0, 0, 1)}, mid);
    model_add_face(m, material, {p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1)}, mid);
}

void parts_lathe(model &m, const std::vector<vec2f> &profile, const std::vector<int> &materials,
                 int segments, float phase, vec3f origin, vec3f axis) {
    vec3f u, w;
    // For an axis along +z this basis starts at +y, so phase 0 begins a quarter turn on from where
    // model_lathe begins.
    parts_basis(axis, &u, &w);
    auto at = [&](size_t i, int s) {
        const float a = phase + 2 * PARTS_PI * s / segments;
        return origin + axis * profile[i].y + u * (profile[i].x * std::cos(a)) +
               w * (profile[i].x * std::sin(a));
    };
    for (size_t i = 0; i + 1 < profile.size(); i++) {
        const vec3f inside = origin + axis * (0.5f * (profile[i].y + profile[i + 1].y));
        for (int s = 0; s < segments; s++) {
            std::vector<vec3f> q;
            if (profile[i].x > 0)
                q.push_back(at(i, s)), q.push_back(at(i, s + 1));
            else
                q.push_back(at(i, s));
            if (profile[i + 1].x > 0)
                q.push_back(at(i + 1, s + 1)), q.push_back(at(i + 1, s));
            else
                q.push_back(at(i + 1, s));
            model_add_face(m, materials[i], q, inside);
        }
    }
}

void parts_blade(model &m, int face, int edge, vec3f centre, vec3f u, vec3f w,
                 const std::vector<vec2f> &outline, float half_thickness) {
    // Longer u or w vectors stretch the outline but not the thickness, since n is brought to unit
    // length.
    const vec3f n = parts_normalize(cross(u, w));
    std::vector<vec3f> top, bottom;
    vec3f sum;
    for (const vec2f &p : outline) {
        const vec3f q = centre + u * p.x + w * p.y;
        top.push_back(q + n * half_thickness);
        bottom.push_back(q - n * half_thickness);
        sum = sum + q;
    }
    // The outline's own centre lies inside even when the blade sits off centre.
    const vec3f mid = sum * (1.0f / static_cast<float>(outline.size()));
    // Both sides list their corners in the same order; model_add_face reverses the one that would
    // face mid.
    model_add_face(m, face, top, mid);
    model_add_face(m, face, bottom, mid);
    for (size_t i = 0; i < top.size(); i++) {
        const size_t j = (i + 1) % top.size();
        model_add_face(m, edge, {top[i], top[j], bottom[j], bottom[i]}, mid);
    }
}
