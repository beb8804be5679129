// The backdrop behind the arena: a sky box, a slowly turning textured sphere
// with a glow that always faces the screen, the DNA tube wound around it and
// the bubbles rising through it, and, when asked, the outlines of a level's
// arenas on the imaginary sphere they sit on, all at the angles of the
// backdrop's tick.
#include "rendering/fx/background_draw.h"

#include "core/options.h"
#include "core/settings.h"
#include "rendering/fx/bubbles_draw.h"
#include "rendering/fx/dna_draw.h"
#include "rendering/gfx/gl_util.h"
#include "rendering/gfx/image.h"
#include "simulation/entities/arena.h"
#include "simulation/fx/background.h"
#include "simulation/game/levels.h"
#include "util/fatal.h"
#include "rendering/entities/arena_draw.h"

#include <GL/glew.h>
#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr int SPHERE_DENSITY = 30;            // bands from pole to pole and around
constexpr float SPHERE_RADIUS = 24.5f;        // world units
constexpr float SPHERE_TEXTURE_REPEATS = 2.f; // around and from pole to pole
constexpr int SPHERE_STRIP_INDICES = 2 * (SPHERE_DENSITY + 1);
constexpr float SKYBOX_TURN_FACTOR = 0.15f;
constexpr float SKYBOX_HALF_SIZE = 2000.f;  // world units
constexpr float HALO_HALF_SIZE = 32.15625f; // world units
constexpr int HALO_RAYS = 64;               // a multiple of 8, so rays meet the quad's corners
constexpr float HALO_FILTER_MARGIN = 1.5f;  // texels a linear filter can reach from a sample

struct sphere_vertex {
    float position[3];
    float normal[3];
    float texcoord[2];
};
static_assert(sizeof(sphere_vertex) == 32, "the sphere's arrays use a 32-byte stride");

const material sphere_material = {{0.f, 0.f, 0.f}, {0.4f, 0.4f, 0.4f}, {1.f, 1.f, 1.f}, 65.f};

int skybox_texture = 0, halo_texture = 0, sphere_texture = 0;

// The halo's quad without the disc at its centre where the picture is
// black: added to the screen, those texels change nothing, and the disc
// covers most of the screen. Strip of (outer, inner) pairs around the
// centre, in texture coordinates.
vec2 halo_strip[2 * (HALO_RAYS + 1)];
halo_ring drawn_ring = {0.f, 0.f};

sphere_vertex sphere_verts[(SPHERE_DENSITY + 1) * (SPHERE_DENSITY + 1)];
GLushort sphere_strips[SPHERE_DENSITY][SPHERE_STRIP_INDICES];
bool sphere_in_buffers = false;
GLuint sphere_vertex_buffer = 0;
GLuint sphere_strip_buffers[SPHERE_DENSITY];

const float skybox_corners[8][3] = {
    {SKYBOX_HALF_SIZE, SKYBOX_HALF_SIZE, -SKYBOX_HALF_SIZE},
    {SKYBOX_HALF_SIZE, SKYBOX_HALF_SIZE, SKYBOX_HALF_SIZE},
    {SKYBOX_HALF_SIZE, -SKYBOX_HALF_SIZE, SKYBOX_HALF_SIZE},
    {SKYBOX_HALF_SIZE, -SKYBOX_HALF_SIZE, -SKYBOX_HALF_SIZE},
    {-SKYBOX_HALF_SIZE, SKYBOX_HALF_SIZE, -SKYBOX_HALF_SIZE},
    {-SKYBOX_HALF_SIZE, SKYBOX_HALF_SIZE, SKYBOX_HALF_SIZE},
    {-SKYBOX_HALF_SIZE, -SKYBOX_HALF_SIZE, SKYBOX_HALF_SIZE},
    {-SKYBOX_HALF_SIZE, -SKYBOX_HALF_SIZE, -SKYBOX_HALF_SIZE},
};
// Each face winds counter-clockwise seen from inside the box.
const int skybox_faces[6][4] = {{3, 7, 6, 2}, {7, 4, 5, 6}, {4, 0, 1, 5},
                                {0, 3, 2, 1}, {5, 1, 2, 6}, {7, 3, 0, 4}};
const float skybox_texcoords[4][2] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};

void build_sphere() {
    sphere_vertex *p = sphere_verts;
    for (int i = 0; i <= SPHERE_DENSITY; i++) {
        const float a =
            i * static_cast<float>(M_PI) / SPHERE_DENSITY - static_cast<float>(M_PI) / 2.f;
        const float y = SPHERE_RADIUS * std::sin(a);
        const float r = SPHERE_RADIUS * std::cos(a);
        for (int j = 0; j <= SPHERE_DENSITY; j++, p++) {
            const float b = j * 2.f * static_cast<float>(M_PI) / SPHERE_DENSITY;
            const float x = r * std::cos(b);
            const float z = r * std::sin(b);
            *p = {{x, y, z},
                  {x / SPHERE_RADIUS, y / SPHERE_RADIUS, z / SPHERE_RADIUS},
                  {j * SPHERE_TEXTURE_REPEATS / SPHERE_DENSITY,
                   i * SPHERE_TEXTURE_REPEATS / SPHERE_DENSITY}};
        }
    }
    // The message is the condition as written.
    // clang-format off
    GAME_ASSERT(p == &sphere_verts[(SPHERE_DENSITY + 1)*(SPHERE_DENSITY + 1)]);
    // clang-format on
    for (int i = 0; i < SPHERE_DENSITY; i++)
        for (int j = 0; j <= SPHERE_DENSITY; j++) {
            sphere_strips[i][2 * j] = static_cast<GLushort>((SPHERE_DENSITY + 1) * i + j);
            sphere_strips[i][2 * j + 1] =
                static_cast<GLushort>((SPHERE_DENSITY + 1) * i + j + SPHERE_DENSITY + 1);
        }
}

void upload_sphere() {
    glGenBuffersARB(1, &sphere_vertex_buffer);
    glGenBuffersARB(SPHERE_DENSITY, sphere_strip_buffers);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, sphere_vertex_buffer);
    glBufferDataARB(GL_ARRAY_BUFFER_ARB, sizeof sphere_verts, sphere_verts, GL_STATIC_DRAW_ARB);
    for (int i = 0; i < SPHERE_DENSITY; i++) {
        glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, sphere_strip_buffers[i]);
        glBufferDataARB(GL_ELEMENT_ARRAY_BUFFER_ARB, sizeof sphere_strips[i], sphere_strips[i],
                        GL_STATIC_DRAW_ARB);
    }
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
}

void draw_sphere() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_gl_id(sphere_texture));
    gl_set_material(&sphere_material, 1.f);
    glPushMatrix();
    glRotatef(background_sphere_angle(), 0.f, 1.f, 0.f);

    if (sphere_in_buffers)
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, sphere_vertex_buffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(
        3, GL_FLOAT, sizeof(sphere_vertex),
        gl_array_pointer(sphere_verts, offsetof(sphere_vertex, position), sphere_in_buffers));
    glNormalPointer(
        GL_FLOAT, sizeof(sphere_vertex),
        gl_array_pointer(sphere_verts, offsetof(sphere_vertex, normal), sphere_in_buffers));
    glTexCoordPointer(
        2, GL_FLOAT, sizeof(sphere_vertex),
        gl_array_pointer(sphere_verts, offsetof(sphere_vertex, texcoord), sphere_in_buffers));
    for (int i = 0; i < SPHERE_DENSITY; i++) {
        if (sphere_in_buffers) {
            glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, sphere_strip_buffers[i]);
            glDrawElements(GL_TRIANGLE_STRIP, SPHERE_STRIP_INDICES, GL_UNSIGNED_SHORT, nullptr);
        } else {
            glDrawElements(GL_TRIANGLE_STRIP, SPHERE_STRIP_INDICES, GL_UNSIGNED_SHORT,
                           sphere_strips[i]);
        }
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (sphere_in_buffers) {
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
        glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    }
    glPopMatrix();
}

// The ring of the halo picture that holds every texel that is not black,
// in texture coordinates from the centre, widened by what a linear filter
// reaches: inside the inner radius and outside the outer one the additive
// halo adds nothing. An inner radius of 0 when a texel at the centre shows.
halo_ring halo_ring_of(const image *img) {
    const int texels = img->width < img->height ? img->width : img->height;
    float nearest = 0.5f, farthest = 0.f;
    for (int y = 0; y < img->height; y++)
        for (int x = 0; x < img->width; x++) {
            const auto *rgba = reinterpret_cast<const uint8_t *>(&img->bits[y * img->width + x]);
            if ((rgba[0] | rgba[1] | rgba[2]) == 0)
                continue;
            const float dx = (x + 0.5f) / img->width - 0.5f, dy = (y + 0.5f) / img->height - 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            nearest = std::min(nearest, r);
            farthest = std::max(farthest, r);
        }
    const float margin = HALO_FILTER_MARGIN / texels;
    return {std::max(0.f, nearest - margin), farthest + margin};
}

// Rays from the centre at even steps: each pairs a point on a polygon inside
// the ring's inner circle with a point on a polygon around its outer one, or
// with the point where the ray leaves the quad when that polygon would not
// fit in it (the corners of the quad, black in the picture, are left out).
void build_halo_strip(halo_ring ring) {
    const float around = ring.outer / std::cos(static_cast<float>(M_PI) / HALO_RAYS);
    const bool fits = around <= 0.5f;
    for (int k = 0; k <= HALO_RAYS; k++) {
        const float angle = 2.f * static_cast<float>(M_PI) * (k % HALO_RAYS) / HALO_RAYS;
        const float c = std::cos(angle), s = std::sin(angle);
        const float outer = fits ? around : 0.5f / std::max(std::fabs(c), std::fabs(s));
        halo_strip[2 * k] = {0.5f + outer * c, 0.5f + outer * s};
        halo_strip[2 * k + 1] = {0.5f + ring.inner * c, 0.5f + ring.inner * s};
    }
    drawn_ring = {ring.inner, fits ? ring.outer : std::sqrt(0.5f)};
}

// A quad at the backdrop's centre that faces the screen whatever the turn.
// Texture coordinate (0, 0) sits at the top left corner, (-h, h).
void draw_halo() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glPushMatrix();
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    for (int column = 0; column < 3; column++)
        for (int row = 0; row < 3; row++)
            m[4 * column + row] = column == row ? 1.f : 0.f;
    glLoadMatrixf(m);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_gl_id(halo_texture));
    glColor3f(1.f, 1.f, 1.f);
    glBegin(GL_TRIANGLE_STRIP);
    for (const vec2 &t : halo_strip) {
        glTexCoord2f(t.x, t.y);
        glVertex3f((2.f * t.x - 1.f) * HALO_HALF_SIZE, (1.f - 2.f * t.y) * HALO_HALF_SIZE, 0.f);
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
}

// Each wave's arena sits on the sphere of the arena plane's distance, turned
// and tilted to its place.
void draw_arena_outlines(int level, float fade) {
    const ::level *l = levels[level];
    for (int w = 0; w < l->num_waves; w++) {
        const arena *a = l->waves[w]->arena;
        glPushMatrix();
        glRotatef(a->center.y, 0.f, 1.f, 0.f);
        glRotatef(a->center.x, 1.f, 0.f, 0.f);
        glTranslatef(0.f, 0.f, BACKDROP_CENTRE_DISTANCE);
        arena_draw_border(a, fade, a->border_style);
        glPopMatrix();
    }
}

} // namespace

void background_init() {
    dna_init();
    sphere_in_buffers = options.general->has_vbo != 0;
    build_sphere();
    if (sphere_in_buffers)
        upload_sphere();
    if (!skybox_texture)
        skybox_texture = texture_load_png("bg.png");
    if (!halo_texture) {
        halo_texture = texture_load_png("halo.png");
        image *halo = texture_picture(halo_texture);
        build_halo_strip(halo_ring_of(halo));
        image_free(halo);
    }
    if (!sphere_texture)
        sphere_texture = texture_load_png("sphere-texture.png");
}

void background_release() {
    dna_release();
    if (sphere_in_buffers) {
        glDeleteBuffersARB(1, &sphere_vertex_buffer);
        glDeleteBuffersARB(SPHERE_DENSITY, sphere_strip_buffers);
        sphere_vertex_buffer = 0;
        sphere_in_buffers = false;
    }
}

void skybox_draw() {
    glShadeModel(GL_FLAT);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glColor3f(1.f, 1.f, 1.f);
    glPushMatrix();
    glRotatef(background_backdrop_angle() * SKYBOX_TURN_FACTOR, 1.f, 1.f, 0.8f);
    glRotatef(90.f, 1.f, 0.f, 0.f);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_gl_id(skybox_texture));
    glBegin(GL_QUADS);
    for (const auto &face : skybox_faces)
        for (int corner = 0; corner < 4; corner++) {
            glTexCoord2fv(skybox_texcoords[corner]);
            glVertex3fv(skybox_corners[face[corner]]);
        }
    glEnd();
    glPopMatrix();
}

void background_draw(int level, float fade, int with_bubbles) {
    skybox_draw();

    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_CULL_FACE);
    glPushMatrix();
    glTranslatef(0.f, 0.f, -BACKDROP_CENTRE_DISTANCE);

    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);

    glPushMatrix();
    glRotatef(background_backdrop_angle(), 0.2f, 1.f, 0.8f);
    dna_draw();
    glPopMatrix();

    if (with_bubbles)
        bubbles_draw();

    draw_sphere();
    draw_halo();
    if (fade > 0.f)
        draw_arena_outlines(level, fade);

    glDisable(GL_BLEND);
    glPopMatrix();
}

halo_ring background_halo_ring() {
    return drawn_ring;
}
