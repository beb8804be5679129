// Low-poly models for the game's OBJ/MTL reader: faces of 3 to 20 convex
// corners in counter-clockwise order seen from outside, materials with
// ambient, diffuse, specular and shininess, optionally a texture. Faces of
// a flat material carry their face normal, so facets stay crisp; faces of a
// smooth material carry none, and the game smooths their shared corners.
#pragma once

#include "canvas.h"

#include <string>
#include <vector>

struct vec3f {
    float x = 0, y = 0, z = 0;
};

struct model_material {
    std::string name;
    vec3f ka, kd, ks;
    float ns;
    std::string map_kd; // texture file name, empty for none
    bool smooth = false;
};

struct model_face {
    int material;
    std::vector<vec3f> pos;
    std::vector<vec2f> uv; // empty, or one per corner (file convention, v up)
};

struct model {
    std::string name; // file base name: name.obj and name.mtl
    std::vector<model_material> materials;
    std::vector<model_face> faces;
};

// The game's mesh shader shows a material's ambient colour as it is (its
// ambient light is white at full strength): the colour of the unlit side.
// Painted surfaces keep this fraction of their diffuse colour there, enough
// for the whole silhouette to read over the dark water.
constexpr float MODEL_SHADOW_FLOOR = 0.18f;
// A lamp's diffuse colour as a fraction of its glow: a little shading, so
// its shape still shows.
constexpr float MODEL_GLOW_BODY = 0.25f;

// A painted material of one colour.
model_material model_paint(const std::string &name, vec3f kd, float specular, float shininess);
// A glowing material (cores, eyes, lights): its glow as the ambient colour,
// so it shines whichever way it faces.
model_material model_glow(const std::string &name, vec3f glow);
// The same material with smooth shading.
model_material model_smooth(model_material mat);
int model_add_material(model &m, model_material mat);

// Adds a planar convex face, turned so that its normal points away from
// inside (a point inside the part the face closes).
void model_add_face(model &m, int material, std::vector<vec3f> corners, vec3f inside,
                    std::vector<vec2f> uv = {});

// A surface of revolution about the z axis: profile points (radius, z) from
// one end to the other, materials[i] for the band between points i and i+1.
// A radius of 0 closes that end in a point.
void model_lathe(model &m, const std::vector<vec2f> &profile, const std::vector<int> &materials,
                 int segments, float phase);

vec3f model_face_normal(const model_face &f);

// Writes name.obj and name.mtl into a folder; ends the generator when the
// model breaks one of the reader's limits.
void model_write(const model &m, const std::string &folder);
