// The texture table and fixed-function materials. Callers keep texture
// handles (1-based, never reused) and ask for the OpenGL name at every bind,
// so every texture can be released and rebuilt around a display-mode change.
#pragma once

struct image;
struct mat4;

// Ambient, diffuse and specular colours and the shininess, in that order.
struct material {
    float ambient[3];
    float diffuse[3];
    float specular[3];
    float shininess;
};

// Creates one OpenGL texture from an image; returns its OpenGL name.
unsigned texture_upload(const image *img);
// Takes ownership of the image, a picture the program drew itself, and keeps
// it for rebuilding the texture; returns its handle.
int texture_register(image *img);
// Keeps the PNG file's bytes for rebuilding the texture, not its decoded pixels.
int texture_load_png(const char *path);
unsigned texture_gl_id(int handle);
// A copy of the picture a texture was made from, for the caller to free.
image *texture_picture(int handle);
// A texture's size in texels.
int texture_width(int handle);
int texture_height(int handle);
// Deletes every OpenGL texture; the pictures stay for texture_restore_all.
void texture_release_all();
void texture_restore_all();
// Releases everything and forgets every handle (exit).
void texture_table_free();
int texture_table_count();
int texture_table_capacity();

// Where an array starts for glVertexPointer and its siblings: offset bytes
// into the bound buffer object when the array lives in one, otherwise into
// the array in memory (the buffer holding a copy of it).
const void *gl_array_pointer(const void *memory, unsigned long offset, int in_buffer);

// Front and back diffuse and specular with the given alpha, and shininess; ambient is left alone.
void gl_set_material(const material *m, float alpha);

// A quad of half sizes w and h centred on the origin at z = 0, its texture
// upright (t = 0 at the top edge, +y): the shape of every sprite on the arena plane.
void gl_draw_sprite(float w, float h);

// Multiplies the current OpenGL matrix by an affine transform.
void mat4_gl_mult(const mat4 *m);
