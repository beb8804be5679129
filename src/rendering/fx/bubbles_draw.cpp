// Bubbles drawn: each one shows the frame of its wobble out of twenty
// precomputed frames of a sphere whose radius ripples with latitude; they
// are drawn additively with a faint material, so they show as soft
// highlights.
#include "rendering/fx/bubbles_draw.h"

#include "core/options.h"
#include "core/settings.h"
#include "rendering/gfx/gl_util.h"
#include "rendering/gfx/visible_area.h"
#include "simulation/fx/bubbles.h"
#include "util/fatal.h"

#include <GL/glew.h>
#include <cmath>
#include <cstddef>

namespace {

// Index order and vertex order both follow this grid: vertex v of row n sits at SPHERE_DENSITY * n
// + v, so a frame has 400 vertices and 1600 quad indices. The header's BUBBLE_FRAME_VERTICES
// repeats the product and must change with it.
constexpr int SPHERE_DENSITY = 20; // rows and columns of a frame
constexpr int BUBBLE_INDICES = 4 * SPHERE_DENSITY * SPHERE_DENSITY;
constexpr float WOBBLE_AMPLITUDE = 0.2f;
constexpr float WOBBLE_FREQUENCY = 1.84f;
constexpr float BUBBLE_RADIUS = 0.4f; // world units
// Small enough that the difference of two surface points follows the tangent, yet large enough to
// survive float rounding: it moves a point by about 0.0004 at the equator.
constexpr float NORMAL_STEP = 0.001f; // radians
constexpr float BUBBLE_ALPHA = 0.2f;
// A sphere round any frame of a bubble: its wobble swells the radius by a fifth.
constexpr float BUBBLE_REACH = BUBBLE_RADIUS * (1.f + WOBBLE_AMPLITUDE) + 0.01f;

struct bubble_vertex {
    float position[3];
    float normal[3];
};
// Six floats without padding also let bubbles_frame_vertices hand a frame out as a plain run of
// floats.
static_assert(sizeof(bubble_vertex) == 24, "the bubbles' arrays use a 24-byte stride");

// Blending adds the lit colour at full weight, so these low values are what keeps overlapping
// bubbles from turning white quickly.
const material bubble_material = {{0.f, 0.f, 0.f}, {0.05f, 0.05f, 0.05f}, {0.1f, 0.1f, 0.1f}, 20.f};

bubble_vertex sphere_verts[BUBBLE_FRAMES][SPHERE_DENSITY * SPHERE_DENSITY];
GLushort quad_indices[BUBBLE_INDICES];
bool in_buffers = false;
GLuint vertex_buffer = 0, index_buffer = 0;

// Every bubble's frame moved to where it is, so all of them are one draw;
// placed again when a bubble has moved or stepped its frame.
constexpr int BUBBLE_VERTICES = SPHERE_DENSITY * SPHERE_DENSITY;
bubble_vertex placed[NUM_BUBBLES][BUBBLE_VERTICES];
// Indices are 16 bits wide and count through the vertices of all bubbles, 400 each, so NUM_BUBBLES
// can be at most 163 before they wrap.
GLushort placed_indices[NUM_BUBBLES][BUBBLE_INDICES];
struct placement {
    vec3 pos;
    int frame;
};
// The position and frame each bubble had when placed was last filled. Drawing culls by these
// positions, so the test matches the vertices drawn.
placement placed_as[NUM_BUBBLES];
bool placed_valid = false;
GLuint placed_buffer = 0, placed_index_buffer = 0;

// Latitude a, longitude o. The factor w scales height and ring radius alike, so a point keeps its
// direction from the centre and only its distance ripples, between 0.32 and 0.48. At the equator
// with a phase of pi/2, w is 1.2 and the distance 0.48.
vec3 surface_point(float a, float o, float phase) {
    const float y0 = BUBBLE_RADIUS * std::sin(a);
    const float w = 1.f + WOBBLE_AMPLITUDE * std::sin(WOBBLE_FREQUENCY * std::sin(a) + phase);
    const float r = BUBBLE_RADIUS * std::cos(a) * w;
    return {r * std::cos(o), y0 * w, r * std::sin(o)};
}

void build_frames() {
    for (int k = 0; k < BUBBLE_FRAMES; k++) {
        // The phases split one full turn evenly, so the step from the last frame back to frame 0
        // is as small as the others and the wobble loops without a jump.
        const float phase = 2.f * static_cast<float>(M_PI) * k / BUBBLE_FRAMES;
        bubble_vertex *p = sphere_verts[k];
        // Rows from the south pole up to 81 degrees; there is no row at the north pole.
        for (int n = 0; n < SPHERE_DENSITY; n++) {
            const float a =
                n * static_cast<float>(M_PI) / SPHERE_DENSITY - static_cast<float>(M_PI) / 2.f;
            for (int v = 0; v < SPHERE_DENSITY; v++, p++) {
                const float o = 2.f * static_cast<float>(M_PI) * v / SPHERE_DENSITY;
                const vec3 point = surface_point(a, o, phase);
                // The normal is the cross product of two finite differences, northward first and
                // then along the longitude; that order makes it point outwards. Swapping the
                // operands would light the bubbles from the wrong side.
                vec3 normal = vec3_cross(vec3_sub(surface_point(a + NORMAL_STEP, o, phase), point),
                                         vec3_sub(surface_point(a, o + NORMAL_STEP, phase), point));
                vec3_normalize(&normal);
                *p = {{point.x, point.y, point.z}, {normal.x, normal.y, normal.z}};
            }
        }
        // The message is the condition as written.
        // clang-format off
        GAME_ASSERT(p == &sphere_verts[k][SPHERE_DENSITY*SPHERE_DENSITY]);
        // clang-format on
    }
    // Both directions wrap: the last band of quads joins row 19 back to row 0.
    GLushort *q = quad_indices;
    // Corners go north first, then along the longitude, which winds the quads counter-clockwise
    // seen from outside. Face culling in bubbles_draw relies on this order.
    for (int n = 0; n < SPHERE_DENSITY; n++) {
        const int next_n = (n + 1) % SPHERE_DENSITY;
        for (int v = 0; v < SPHERE_DENSITY; v++) {
            const int next_v = (v + 1) % SPHERE_DENSITY;
            *q++ = static_cast<GLushort>(SPHERE_DENSITY * n + v);
            *q++ = static_cast<GLushort>(SPHERE_DENSITY * next_n + v);
            *q++ = static_cast<GLushort>(SPHERE_DENSITY * next_n + next_v);
            *q++ = static_cast<GLushort>(SPHERE_DENSITY * n + next_v);
        }
    }
}

// Shifts the indices of one sphere to each bubble's block of vertices: corner 21 of bubble 2
// becomes 2 * 400 + 21 = 821. Needs quad_indices, so build_frames must have run.
void build_placed_indices() {
    for (int b = 0; b < NUM_BUBBLES; b++)
        for (int i = 0; i < BUBBLE_INDICES; i++)
            placed_indices[b][i] = static_cast<GLushort>(b * BUBBLE_VERTICES + quad_indices[i]);
}

bool placements_current() {
    if (!placed_valid)
        return false;
    for (int i = 0; i < NUM_BUBBLES; i++) {
        const bubble *b = bubbles_slot(i);
        const placement &p = placed_as[i];
        // Exact float comparison is right here, as placed_as holds plain copies: an unmoved bubble
        // compares equal, and the smallest move forces a new placement.
        if (b->frame != p.frame || b->pos.x != p.pos.x || b->pos.y != p.pos.y ||
            b->pos.z != p.pos.z)
            return false;
    }
    return true;
}

// One changed bubble places and uploads all of them again; when nothing changed, the arrays and
// the buffer are left as they are.
void place_bubbles() {
    if (placements_current())
        return;
    for (int i = 0; i < NUM_BUBBLES; i++) {
        const bubble *b = bubbles_slot(i);
        if (in_buffers)
            GAME_ASSERT(b->frame >= 0 && b->frame < BUBBLE_FRAMES);
        placed_as[i] = {b->pos, b->frame};
        // The frame is used directly as an index and must lie in 0 to BUBBLE_FRAMES - 1.
        const bubble_vertex *from = sphere_verts[b->frame];
        for (int v = 0; v < BUBBLE_VERTICES; v++) {
            const bubble_vertex &f = from[v];
            // Bubbles are only shifted, never turned or scaled, so the normals carry over
            // unchanged.
            placed[i][v] = {
                {f.position[0] + b->pos.x, f.position[1] + b->pos.y, f.position[2] + b->pos.z},
                {f.normal[0], f.normal[1], f.normal[2]}};
        }
    }
    placed_valid = true;
    if (in_buffers) {
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, placed_buffer);
        glBufferSubDataARB(GL_ARRAY_BUFFER_ARB, 0, sizeof placed, placed);
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    }
}

} // namespace

void bubbles_build() {
    build_frames();
    build_placed_indices();
    // The new buffer for the placed vertices starts without contents, so the next draw must fill
    // it even if no bubble has moved.
    placed_valid = false;
    in_buffers = options.general->has_vbo != 0;
    if (!in_buffers)
        return;
    glGenBuffersARB(1, &placed_buffer);
    glGenBuffersARB(1, &placed_index_buffer);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, placed_buffer);
    // Only reserves the storage; place_bubbles later overwrites the whole of it, so the size must
    // stay that of placed.
    glBufferDataARB(GL_ARRAY_BUFFER_ARB, sizeof placed, nullptr, GL_STREAM_DRAW_ARB);
    glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, placed_index_buffer);
    glBufferDataARB(GL_ELEMENT_ARRAY_BUFFER_ARB, sizeof placed_indices, placed_indices,
                    GL_STATIC_DRAW_ARB);
    glGenBuffersARB(1, &vertex_buffer);
    glGenBuffersARB(1, &index_buffer);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, vertex_buffer);
    glBufferDataARB(GL_ARRAY_BUFFER_ARB, sizeof sphere_verts, nullptr, GL_STATIC_DRAW_ARB);
    for (int k = 0; k < BUBBLE_FRAMES; k++)
        glBufferSubDataARB(GL_ARRAY_BUFFER_ARB, k * sizeof sphere_verts[k], sizeof sphere_verts[k],
                           sphere_verts[k]);
    glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, index_buffer);
    glBufferDataARB(GL_ELEMENT_ARRAY_BUFFER_ARB, sizeof quad_indices, quad_indices,
                    GL_STATIC_DRAW_ARB);
    // With a buffer left bound, later code that passes memory addresses to the array calls would
    // have them taken as offsets into it.
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
}

void bubbles_release() {
    if (!in_buffers)
        return;
    glDeleteBuffersARB(1, &vertex_buffer);
    glDeleteBuffersARB(1, &index_buffer);
    glDeleteBuffersARB(1, &placed_buffer);
    glDeleteBuffersARB(1, &placed_index_buffer);
    // Zeroed names and a cleared in_buffers make a second release do nothing, and the accessors
    // then report 0.
    vertex_buffer = index_buffer = placed_buffer = placed_index_buffer = 0;
    placed_valid = false;
    in_buffers = false;
}

void bubbles_draw() {
    // Only what the bubbles change: blending, the switches, shading and the material.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_LIGHTING_BIT);
    glEnable(GL_BLEND);
    // Both factors are one, so the colour is added to the picture and BUBBLE_ALPHA does not dim
    // it.
    glBlendFunc(GL_ONE, GL_ONE);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glDisable(GL_TEXTURE_2D);
    gl_set_material(&bubble_material, BUBBLE_ALPHA);
    // Must come before the bindings below, since an upload ends by unbinding the array buffer, and
    // before the culling loop, which reads placed_as.
    place_bubbles();
    if (in_buffers) {
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, placed_buffer);
        glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, placed_index_buffer);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    // The pointer calls record the array buffer bound at this moment, so placed_buffer has to be
    // bound already.
    glVertexPointer(3, GL_FLOAT, sizeof(bubble_vertex),
                    gl_array_pointer(placed, offsetof(bubble_vertex, position), in_buffers));
    glNormalPointer(GL_FLOAT, sizeof(bubble_vertex),
                    gl_array_pointer(placed, offsetof(bubble_vertex, normal), in_buffers));
    // Each run of bubbles the pass can show in one call.
    for (int i = 0; i < NUM_BUBBLES;) {
        if (visible_area_misses(placed_as[i].pos, BUBBLE_REACH)) {
            i++;
            continue;
        }
        // Neighbouring bubbles have adjacent index blocks, so a run is one range. If bubbles 0, 1
        // and 3 of the first four show, one call draws 3200 indices from the start, and the run
        // starting at bubble 3 begins at index 4800, byte 9600.
        int end = i + 1;
        while (end < NUM_BUBBLES && !visible_area_misses(placed_as[end].pos, BUBBLE_REACH))
            end++;
        glDrawElements(
            GL_QUADS, (end - i) * BUBBLE_INDICES, GL_UNSIGNED_SHORT,
            gl_array_pointer(placed_indices, sizeof(GLushort) * i * BUBBLE_INDICES, in_buffers));
        i = end;
    }
    // Client array state and buffer bindings are not covered by glPushAttrib, so they are reset by
    // hand before the pop.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    if (in_buffers) {
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
        glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    }
    glPopAttrib();
}

// These vertices are centred on the origin, before any bubble's position is added. The pointer
// leads into the static array, which bubbles_build fills anew.
const float *bubbles_frame_vertices(int frame) {
    return sphere_verts[frame][0].position;
}
unsigned bubbles_vertex_buffer() {
    return vertex_buffer;
}
unsigned bubbles_index_buffer() {
    return index_buffer;
}
