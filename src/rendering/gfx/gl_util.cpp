// Texture table and materials.
#include "rendering/gfx/gl_util.h"

#include "rendering/gfx/image.h"
#include "util/fatal.h"
#include "util/vec.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Keeps one growing table of textures, each entry holding enough to build its OpenGL texture
// again. texture_register and texture_load_png append an entry and hand out its index plus one as
// the handle; lookups go back through entry_of. When textures must be rebuilt, texture_release_all
// comes first and texture_restore_all second: handles survive, while OpenGL names may change. The
// remaining functions are small fixed-function drawing helpers that don't touch the table.
constexpr int INITIAL_CAPACITY = 10;

// A texture and what it is made from again: the picture the program drew,
// or the PNG file's bytes, a fraction of its decoded size.
struct texture_entry {
    // Owned here and freed by texture_table_free; null for a texture from a PNG file, which is how
    // the rebuilding code tells the two kinds apart.
    image *source;
    std::vector<uint8_t> png;
    GLuint gl_texture_id;
    int width, height;
};

texture_entry *table = nullptr;
int count = 0;
int capacity = 0;

// Capacity runs 0, 10, 20, 40 and so on. Entries are moved, so PNG bytes change hands without
// being copied, and pointers from entry_of are stale afterwards.
void grow_table() {
    const int new_capacity = capacity ? capacity * 2 : INITIAL_CAPACITY;
    texture_entry *grown = new texture_entry[new_capacity];
    for (int i = 0; i < count; i++)
        grown[i] = std::move(table[i]);
    delete[] table;
    table = grown;
    capacity = new_capacity;
}

// Handle 1 is table[0]; handle 0 is refused, so 0 can stand for no texture.
texture_entry *entry_of(int handle) {
    GAME_ASSERT(handle >= 1 && handle <= count);
    return &table[handle - 1];
}

} // namespace

unsigned texture_upload(const image *img) {
    // Saves the caller's texture binding and enables until glPopAttrib; the pixel-store alignment
    // below isn't part of that state and stays at 1.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glEnable(GL_TEXTURE_2D);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    GLuint name = 0;
    glGenTextures(1, &name);
    if (glGetError() != GL_NO_ERROR)
        fatal_error("glGenTextures failed");

    glBindTexture(GL_TEXTURE_2D, name);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Only level 0 is uploaded, so the default minifying filter, which wants mipmaps, would leave
    // the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, img->width, img->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, img->bits);

    glPopAttrib();
    return name;
}

int texture_register(image *img) {
    if (count == capacity)
        grow_table();
    table[count] = {img, {}, texture_upload(img), img->width, img->height};
    return ++count;
}

int texture_load_png(const char *path) {
    std::vector<uint8_t> png = image_read_png_file(path);
    image *img = image_make_from_png_bytes(png);
    if (count == capacity)
        grow_table();
    // The decoded picture is needed only for the upload and the size; the file's bytes are what
    // the entry keeps.
    table[count] = {nullptr, std::move(png), texture_upload(img), img->width, img->height};
    image_free(img);
    return ++count;
}

unsigned texture_gl_id(int handle) { return entry_of(handle)->gl_texture_id; }

image *texture_picture(int handle) {
    const texture_entry *p = entry_of(handle);
    if (!p->source)
        return image_make_from_png_bytes(p->png);
    image *copy = image_new(p->source->width, p->source->height);
    std::copy(p->source->bits,
              p->source->bits +
                  static_cast<size_t>(copy->width) * static_cast<size_t>(copy->height),
              copy->bits);
    return copy;
}

int texture_width(int handle) { return entry_of(handle)->width; }

int texture_height(int handle) { return entry_of(handle)->height; }

void texture_release_all() {
    for (int i = 0; i < count; i++) {
        glDeleteTextures(1, &table[i].gl_texture_id);
        // A zero name marks the texture as gone: texture_restore_all asserts it, and a second
        // release does nothing, as glDeleteTextures ignores 0.
        table[i].gl_texture_id = 0;
    }
}

void texture_restore_all() {
    for (int i = 0; i < count; i++) {
        texture_entry *p = &table[i];
        GAME_ASSERT(p->gl_texture_id == 0);
        if (p->source) {
            p->gl_texture_id = texture_upload(p->source);
            continue;
        }
        GAME_ASSERT(!p->png.empty());
        image *img = image_make_from_png_bytes(p->png);
        p->gl_texture_id = texture_upload(img);
        image_free(img);
    }
}

void texture_table_free() {
    texture_release_all();
    for (int i = 0; i < count; i++)
        image_free(table[i].source);
    delete[] table;
    table = nullptr;
    count = 0;
    capacity = 0;
}

int texture_table_count() { return count; }

int texture_table_capacity() { return capacity; }

const void *gl_array_pointer(const void *memory, unsigned long offset, int in_buffer) {
    if (in_buffer)
        return reinterpret_cast<const void *>(offset);
    return static_cast<const char *>(memory) + offset;
}

void gl_set_material(const material *m, float alpha) {
    const GLfloat diffuse[4] = {m->diffuse[0], m->diffuse[1], m->diffuse[2], alpha};
    const GLfloat specular[4] = {m->specular[0], m->specular[1], m->specular[2], alpha};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m->shininess);
}

void gl_draw_sprite(float w, float h) {
    glBegin(GL_QUADS);
    glTexCoord2f(0.f, 1.f);
    glVertex3f(-w, -h, 0.f);
    glTexCoord2f(1.f, 1.f);
    glVertex3f(w, -h, 0.f);
    glTexCoord2f(1.f, 0.f);
    glVertex3f(w, h, 0.f);
    glTexCoord2f(0.f, 0.f);
    glVertex3f(-w, h, 0.f);
    glEnd();
}

void mat4_gl_mult(const mat4 *m) {
    float gl_matrix[16];
    mat4_to_gl(gl_matrix, m);
    // glMultMatrixf multiplies on the right, so vertices go through m first and then through what
    // the matrix held before.
    glMultMatrixf(gl_matrix);
}
