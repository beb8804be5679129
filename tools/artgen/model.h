// Low-poly models for the game's OBJ/MTL reader: faces of 3 to 20 convex
// corners in counter-clockwise order seen from outside, materials with
// ambient, diffuse, specular and shininess, optionally a texture, and
// optionally written normals (without them the game smooths shared corners).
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
};

struct model_face {
    int material;
    std::vector<vec3f> pos;
    std::vector<vec2f> uv; // empty, or one per corner (file convention, v up)
};

struct model {
    std::string name; // file base name: name.obj and name.mtl
    bool write_normals;
    std::vector<model_material> materials;
    std::vector<model_face> faces;
};

// A material of one colour: ambient a third of the diffuse colour.
model_material model_paint(const std::string &name, vec3f kd, float specular, float shininess);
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
