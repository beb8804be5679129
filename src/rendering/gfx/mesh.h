// Polygon models: the subset of Wavefront OBJ with MTL material libraries
// that the ship and foe models use, split into one chunk per material,
// transformed once at load, triangulated into 16-bit indexed vertex arrays
// and drawn through the shading layer.
#pragma once

#include "rendering/gfx/gl_util.h"
#include "util/vec.h"

#include <cstdint>

constexpr int MESH_MAX_FACE_VERTICES = 20;
// The vertex de-duplication key packs a position index into bits 0-9, a
// texture-coordinate index into bits 10-19 and a normal index into bits 20-31.
constexpr int MESH_MAX_POSITIONS = 1023;
constexpr int MESH_MAX_TEXCOORDS = 1023;
constexpr int MESH_MAX_NORMALS = 4095;
// Indices are 16 bits wide.
constexpr int MESH_MAX_CHUNK_VERTICES = 65536;

// An MTL material; the colours and shininess are laid out as a gl_util material.
struct mesh_material {
    material colors;
    char *texture_name; // map_Kd image, owned; null when untextured
};

struct mesh_vertex {
    vec3 position;
    vec3 normal;
    float u, v;
};

struct mesh_poly {
    int num_vertices;                  // 3 to MESH_MAX_FACE_VERTICES
    int index[MESH_MAX_FACE_VERTICES]; // into the chunk's vertices
    vec3 normal;
};

// All faces that use one material.
struct mesh_chunk {
    int num_vertices;
    int num_polys;
    mesh_material *material; // owned; null for faces without a defined material
    mesh_vertex *vertices;
    mesh_poly *polys;
    mesh_vertex *gl_vertex_array; // drawing copy with v stored as 1 - v; null until prepared
    int gl_index_array_size;      // number of indices, 3 per triangle
    uint16_t *gl_index_array;     // null until prepared
    int texture_id;               // texture handle of map_Kd, 0 when untextured
};

struct mesh {
    int num_chunks;
    mesh_chunk *chunks;
};

// Reads an OBJ file and the MTL libraries it names; every failure is fatal.
// Touches no OpenGL state: chunk textures load in mesh_prepare.
mesh *mesh_load_obj(const char *path);
// Applies m to every position, and its 3x3 block to every normal (renormalized).
void mesh_transform(mesh *msh, const mat4 *m);
// Computes missing normals, builds the vertex and index arrays and loads the
// chunk textures. Runs once per mesh.
void mesh_prepare(mesh *msh);
// Draws every chunk, its lit colour blended towards mix_color by mix_factor
// (1 shows the lit colour alone).
void mesh_draw(const mesh *msh, const vec3 *mix_color, float mix_factor);
void mesh_draw_plain(const mesh *msh);
// Frees the mesh and everything it owns; its textures stay in the texture table.
void mesh_free(mesh *msh);
