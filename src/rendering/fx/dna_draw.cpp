// The DNA tube: a closed double helix whose centre line is the (2, 3) torus
// knot. Its two strands are flat ribbons twisted a little further every tick,
// so their vertices are rebuilt for a new twist and streamed to the driver;
// the rungs between them are one small solid of revolution drawn many times.
#include "rendering/fx/dna_draw.h"

#include "core/options.h"
#include "core/settings.h"
#include "rendering/gfx/gl_util.h"
#include "rendering/gfx/visible_area.h"
#include "simulation/fx/dna.h"
#include "util/fatal.h"

#include <GL/glew.h>
#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr float KNOT_SCALE = 6.68022f;     // world units
constexpr float SAMPLE_STEP = 0.06613879f; // knot parameter between samples; 190 of them cover 4 pi
constexpr float TANGENT_STEP = 0.001f;
constexpr float TWIST_PER_PARAMETER = 6.f;
constexpr int RING_POINTS = DNA_RING_VERTICES - 1;
constexpr float RING_HALF_WIDTH = 0.9352307885885239f;   // along the twisted normal
constexpr float RING_HALF_HEIGHT = 0.31174359619617464f; // along the binormal
constexpr float STRAND_TEXTURE_STEP = 0.5263158f; // per ring: the texture repeats 100 times along
constexpr int STRAND_QUADS = DNA_SAMPLES * RING_POINTS;
constexpr int STRAND_INDICES = 4 * STRAND_QUADS;
constexpr int RUNG_STEP_SAMPLES = 2;

constexpr int INNER_TUBE_STEPS = 5;                 // around the rung
constexpr int INNER_TUBE_SEGS = 7;                  // profile points along it
constexpr float INNER_TUBE_STEP_ANGLE = 1.2566371f; // 2 pi / 5
constexpr int RUNGS = DNA_SAMPLES / RUNG_STEP_SAMPLES;
constexpr int RUNG_VERTICES = INNER_TUBE_SEGS * INNER_TUBE_STEPS;
constexpr int RUNG_INDICES = 4 * INNER_TUBE_STEPS * (INNER_TUBE_SEGS - 1);

// The rung's profile: (distance along the rung, radius), world units; the
// middle pinches to a point on a quarter ellipse each side.
constexpr float rung_axial[INNER_TUBE_SEGS] = {-2.7834249f, -0.222674f, -0.0652197f, 0.f,
                                               0.0652197f,  0.222674f,  2.7834249f};
constexpr float rung_radius[INNER_TUBE_SEGS] = {0.3117436f, 0.3117436f, 0.220436f, 0.f,
                                                0.220436f,  0.3117436f, 0.3117436f};

const material rung_material = {{0.1f, 0.1f, 0.1f}, {0.3f, 0.3f, 0.3f}, {0.45f, 0.45f, 0.45f}, 5.f};
const material strand_material = {{0.1f, 0.1f, 0.1f}, {0.8f, 0.8f, 0.8f}, {1.f, 1.f, 1.f}, 95.f};
const float strand_offsets[2] = {DNA_STRAND_OFFSET, -DNA_STRAND_OFFSET};

struct inner_tube_vertex {
    float position[3];
    float normal[3];
};
static_assert(sizeof(inner_tube_vertex) == 24, "the rung's arrays use a 24-byte stride");

struct strand_vertex {
    vec3 position;
    vec3 normal;
    float texcoord[2];
};
static_assert(sizeof(strand_vertex) == 32, "the strands' arrays use a 32-byte stride");

struct {
    inner_tube_vertex vertices[INNER_TUBE_SEGS * INNER_TUBE_STEPS];
    GLushort quad_indices[4 * INNER_TUBE_STEPS * (INNER_TUBE_SEGS - 1)];
} inner_tube_vertex_array;

float sample_t[DNA_SAMPLES];
vec3 knot_points[DNA_SAMPLES];
mat4 frames[DNA_SAMPLES];
vec3 ring[RING_POINTS];
strand_vertex strands[2][DNA_STRAND_VERTICES];
// The tube in pieces of consecutive samples, each in a sphere round its
// stretch of the knot that holds its strands and rungs: a piece the pass
// cannot show is left out.
constexpr int PIECE_SAMPLES = 2;
constexpr int PIECES = DNA_SAMPLES / PIECE_SAMPLES;
static_assert(DNA_SAMPLES % PIECE_SAMPLES == 0 && PIECE_SAMPLES % RUNG_STEP_SAMPLES == 0,
              "pieces hold whole samples and whole rungs");
constexpr float PIECE_REACH = DNA_STRAND_OFFSET + 0.9352307885885239f + 0.05f; // off the knot
struct piece_bounds {
    vec3 centre;
    float radius;
};
piece_bounds pieces[PIECES];
bool piece_shown[PIECES];

// Every rung placed at its sample, so all of them are one draw.
inner_tube_vertex rungs[RUNGS][RUNG_VERTICES];
GLushort rung_indices[RUNGS][RUNG_INDICES];
GLushort strand_indices[STRAND_INDICES];
float built_phase = 0.f; // the twist the strands were last built for
bool built = false;
int dna_texture = 0;

bool in_buffers = false;
GLuint rung_vertex_buffer = 0, rung_index_buffer = 0, strand_index_buffer = 0;
GLuint strand_buffers[2] = {0, 0};

vec3 knot(float t) {
    const float r = KNOT_SCALE * (2.f + std::cos(1.5f * t));
    return {r * std::cos(t), r * std::sin(t), KNOT_SCALE * std::sin(1.5f * t)};
}

void build_rung() {
    float normal_axial[INNER_TUBE_SEGS], normal_radial[INNER_TUBE_SEGS];
    normal_axial[0] = normal_axial[INNER_TUBE_SEGS - 1] = 0.f;
    normal_radial[0] = normal_radial[INNER_TUBE_SEGS - 1] = 1.f;
    for (int j = 1; j < INNER_TUBE_SEGS - 1; j++) {
        vec2 n = {-(rung_radius[j + 1] - rung_radius[j - 1]),
                  rung_axial[j + 1] - rung_axial[j - 1]};
        vec2_normalize(&n);
        normal_axial[j] = n.x;
        normal_radial[j] = n.y;
    }
    inner_tube_vertex *p = inner_tube_vertex_array.vertices;
    for (int s = 0; s < INNER_TUBE_STEPS; s++) {
        const float w = s * INNER_TUBE_STEP_ANGLE;
        for (int j = 0; j < INNER_TUBE_SEGS; j++, p++)
            *p = {
                {rung_radius[j] * std::cos(w), rung_axial[j], rung_radius[j] * std::sin(w)},
                {normal_radial[j] * std::cos(w), normal_axial[j], normal_radial[j] * std::sin(w)}};
    }
    // The message is the condition as written.
    // clang-format off
    GAME_ASSERT(p == &inner_tube_vertex_array.vertices[INNER_TUBE_SEGS*INNER_TUBE_STEPS]);
    // clang-format on
    GLushort *q = inner_tube_vertex_array.quad_indices;
    for (int s = 0; s < INNER_TUBE_STEPS; s++) {
        const int next = (s + 1) % INNER_TUBE_STEPS;
        for (int j = 0; j < INNER_TUBE_SEGS - 1; j++) {
            *q++ = static_cast<GLushort>(INNER_TUBE_SEGS * next + j);
            *q++ = static_cast<GLushort>(INNER_TUBE_SEGS * next + j + 1);
            *q++ = static_cast<GLushort>(INNER_TUBE_SEGS * s + j + 1);
            *q++ = static_cast<GLushort>(INNER_TUBE_SEGS * s + j);
        }
    }
    // The message is the condition as written.
    // clang-format off
    GAME_ASSERT(q == &inner_tube_vertex_array.quad_indices[4*INNER_TUBE_STEPS*(INNER_TUBE_SEGS - 1)]);
    // clang-format on
}

// The strand's cross-section, an ellipse three times as wide as it is high,
// and the quads between consecutive rings, counter-clockwise seen from outside.
void build_ring_and_indices() {
    for (int k = 0; k < RING_POINTS; k++) {
        const float angle = k * static_cast<float>(M_PI) / 4.f;
        ring[k] = {RING_HALF_WIDTH * std::sin(angle), RING_HALF_HEIGHT * std::cos(angle), 0.f};
    }
    GLushort *q = strand_indices;
    for (int i = 0; i < DNA_SAMPLES; i++)
        for (int j = 0; j < RING_POINTS; j++) {
            *q++ = static_cast<GLushort>(DNA_RING_VERTICES * i + j);
            *q++ = static_cast<GLushort>(DNA_RING_VERTICES * i + j + 1);
            *q++ = static_cast<GLushort>(DNA_RING_VERTICES * (i + 1) + j + 1);
            *q++ = static_cast<GLushort>(DNA_RING_VERTICES * (i + 1) + j);
        }
}

// The knot's parameter at each sample, accumulated step by step from 0.
void build_samples() {
    float t = 0.f;
    for (int i = 0; i < DNA_SAMPLES; i++, t += SAMPLE_STEP)
        sample_t[i] = t;
}

// Columns of f: the twisted normal, the binormal and the tangent.
void set_frame_columns(mat4 *f, const vec3 &n, const vec3 &b, const vec3 &t) {
    const vec3 columns[3] = {n, b, t};
    for (int c = 0; c < 3; c++) {
        f->m[c] = columns[c].x;
        f->m[4 + c] = columns[c].y;
        f->m[8 + c] = columns[c].z;
    }
    f->m[3] = f->m[7] = f->m[11] = 0.f;
}

void build_frames() {
    for (int i = 0; i < DNA_SAMPLES; i++) {
        const float t = sample_t[i];
        const vec3 k = knot(t);
        vec3 tangent = vec3_sub(knot(t + TANGENT_STEP), k);
        vec3_normalize(&tangent);
        vec3 outward = k;
        vec3_normalize(&outward);
        vec3 n = vec3_sub(outward, vec3_scale(tangent, vec3_dot(tangent, outward)));
        vec3_normalize(&n);
        const float theta = built_phase + TWIST_PER_PARAMETER * t;
        const vec3 twisted = vec3_add(vec3_scale(n, std::cos(theta)),
                                      vec3_scale(vec3_cross(n, tangent), std::sin(theta)));
        const vec3 binormal = vec3_cross(twisted, tangent);
        knot_points[i] = k;
        set_frame_columns(&frames[i], twisted, binormal, tangent);
    }
}

void build_strands() {
    for (int s = 0; s < 2; s++) {
        strand_vertex *v = strands[s];
        // Positions of rings 0..189; ring 190 repeats ring 0.
        for (int i = 0; i < DNA_SAMPLES; i++) {
            vec3 b;
            mat4_column(&frames[i], &b, 2);
            const vec3 centre = vec3_add(knot_points[i], vec3_scale(b, strand_offsets[s]));
            for (int j = 0; j < DNA_RING_VERTICES; j++) {
                vec3 offset;
                mat4_transform_vector(&offset, &frames[i], &ring[j % RING_POINTS]);
                v[DNA_RING_VERTICES * i + j].position = vec3_add(centre, offset);
            }
        }
        for (int j = 0; j < DNA_RING_VERTICES; j++)
            v[DNA_RING_VERTICES * DNA_SAMPLES + j].position = v[j].position;

        for (int i = 0; i < DNA_RINGS; i++)
            for (int j = 0; j < DNA_RING_VERTICES; j++) {
                const vec3 &p = v[DNA_RING_VERTICES * (i % DNA_SAMPLES) + j % RING_POINTS].position;
                const vec3 &around =
                    v[DNA_RING_VERTICES * (i % DNA_SAMPLES) + (j + 1) % RING_POINTS].position;
                const vec3 &along =
                    v[DNA_RING_VERTICES * ((i + 1) % DNA_SAMPLES) + j % RING_POINTS].position;
                vec3 normal = vec3_cross(vec3_sub(around, p), vec3_sub(along, p));
                vec3_normalize(&normal);
                strand_vertex &out = v[DNA_RING_VERTICES * i + j];
                out.normal = normal;
                out.texcoord[0] = static_cast<float>(j) / RING_POINTS;
                out.texcoord[1] = i * STRAND_TEXTURE_STEP;
            }
    }
}

// The rungs' indices: the rung's own, once for each rung's vertices.
void build_rung_indices() {
    for (int r = 0; r < RUNGS; r++)
        for (int q = 0; q < RUNG_INDICES; q++)
            rung_indices[r][q] =
                static_cast<GLushort>(r * RUNG_VERTICES + inner_tube_vertex_array.quad_indices[q]);
}

// Each rung moved to its sample and turned by its frame, as the modelview
// would place it: the frame is a rotation, so it turns the normals as it
// turns the positions.
void build_rungs() {
    for (int r = 0; r < RUNGS; r++) {
        const int i = r * RUNG_STEP_SAMPLES;
        for (int v = 0; v < RUNG_VERTICES; v++) {
            const inner_tube_vertex &in = inner_tube_vertex_array.vertices[v];
            const vec3 position = {in.position[0], in.position[1], in.position[2]};
            const vec3 normal = {in.normal[0], in.normal[1], in.normal[2]};
            vec3 p, n;
            mat4_transform_vector(&p, &frames[i], &position);
            mat4_transform_vector(&n, &frames[i], &normal);
            p = vec3_add(p, knot_points[i]);
            rungs[r][v] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}};
        }
    }
}

// Each piece's sphere: round its samples and the next one, where its last quads end.
void build_piece_bounds() {
    for (int p = 0; p < PIECES; p++) {
        vec3 centre = {0.f, 0.f, 0.f};
        for (int i = 0; i <= PIECE_SAMPLES; i++)
            centre = vec3_add(centre, knot_points[(p * PIECE_SAMPLES + i) % DNA_SAMPLES]);
        centre = vec3_scale(centre, 1.f / (PIECE_SAMPLES + 1));
        float reach = 0.f;
        for (int i = 0; i <= PIECE_SAMPLES; i++) {
            const vec3 off = vec3_sub(knot_points[(p * PIECE_SAMPLES + i) % DNA_SAMPLES], centre);
            reach = std::max(reach, vec3_length(&off));
        }
        pieces[p] = {centre, reach + PIECE_REACH};
    }
}

// Draws the shown pieces' share of an index array, each run of shown
// pieces in one call; every piece has per_piece indices.
void draw_shown_pieces(const GLushort *indices, int per_piece) {
    for (int p = 0; p < PIECES;) {
        if (!piece_shown[p]) {
            p++;
            continue;
        }
        int end = p + 1;
        while (end < PIECES && piece_shown[end])
            end++;
        glDrawElements(GL_QUADS, (end - p) * per_piece, GL_UNSIGNED_SHORT,
                       gl_array_pointer(indices, sizeof(GLushort) * p * per_piece, in_buffers));
        p = end;
    }
}

void upload_strands() {
    for (int s = 0; s < 2; s++) {
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, strand_buffers[s]);
        glBufferSubDataARB(GL_ARRAY_BUFFER_ARB, 0, sizeof strands[s], strands[s]);
    }
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, rung_vertex_buffer);
    glBufferSubDataARB(GL_ARRAY_BUFFER_ARB, 0, sizeof rungs, rungs);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
}

void rebuild() {
    build_frames();
    build_strands();
    build_rungs();
    build_piece_bounds();
    if (in_buffers)
        upload_strands();
}

// The strands follow the twist when it has moved since they were built.
void follow_twist() {
    if (built && built_phase == dna_phase())
        return;
    built_phase = dna_phase();
    built = true;
    rebuild();
}

} // namespace

void dna_init() {
    in_buffers = options.general->has_vbo != 0;
    if (in_buffers) {
        glGenBuffersARB(1, &rung_vertex_buffer);
        glGenBuffersARB(1, &rung_index_buffer);
        glGenBuffersARB(2, strand_buffers);
        glGenBuffersARB(1, &strand_index_buffer);
    }
    if (!dna_texture)
        dna_texture = texture_load_png("dna-texture.png");
    build_rung();
    build_rung_indices();
    if (in_buffers) {
        // The placed rungs move with the twist, every tick, as the strands do.
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, rung_vertex_buffer);
        glBufferDataARB(GL_ARRAY_BUFFER_ARB, sizeof rungs, nullptr, GL_STREAM_DRAW_ARB);
        glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, rung_index_buffer);
        glBufferDataARB(GL_ELEMENT_ARRAY_BUFFER_ARB, sizeof rung_indices, rung_indices,
                        GL_STATIC_DRAW_ARB);
    }
    build_ring_and_indices();
    build_samples();
    if (in_buffers) {
        glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, strand_index_buffer);
        glBufferDataARB(GL_ELEMENT_ARRAY_BUFFER_ARB, sizeof strand_indices, strand_indices,
                        GL_STATIC_DRAW_ARB);
        for (int s = 0; s < 2; s++) {
            glBindBufferARB(GL_ARRAY_BUFFER_ARB, strand_buffers[s]);
            glBufferDataARB(GL_ARRAY_BUFFER_ARB, sizeof strands[s], nullptr, GL_STREAM_DRAW_ARB);
        }
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
        glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    }
    // New buffers need the strands again, whatever the twist.
    built = false;
    follow_twist();
}

void dna_release() {
    if (!in_buffers)
        return;
    glDeleteBuffersARB(1, &rung_vertex_buffer);
    glDeleteBuffersARB(1, &rung_index_buffer);
    glDeleteBuffersARB(2, strand_buffers);
    glDeleteBuffersARB(1, &strand_index_buffer);
    rung_vertex_buffer = rung_index_buffer = strand_index_buffer = 0;
    strand_buffers[0] = strand_buffers[1] = 0;
    in_buffers = false;
}

void dna_draw() {
    follow_twist();
    bool any = false;
    for (int p = 0; p < PIECES; p++) {
        piece_shown[p] = !visible_area_misses(pieces[p].centre, pieces[p].radius);
        any = any || piece_shown[p];
    }
    if (!any)
        return;
    // Only what the tube changes: texturing and its binding, the materials, the colour.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    gl_set_material(&rung_material, 1.f);
    glColor3f(1.f, 1.f, 1.f);
    if (in_buffers) {
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, rung_vertex_buffer);
        glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, rung_index_buffer);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(inner_tube_vertex),
                    gl_array_pointer(rungs, offsetof(inner_tube_vertex, position), in_buffers));
    glNormalPointer(GL_FLOAT, sizeof(inner_tube_vertex),
                    gl_array_pointer(rungs, offsetof(inner_tube_vertex, normal), in_buffers));
    draw_shown_pieces(&rung_indices[0][0], PIECE_SAMPLES / RUNG_STEP_SAMPLES * RUNG_INDICES);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_gl_id(dna_texture));
    gl_set_material(&strand_material, 1.f);
    if (in_buffers)
        glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, strand_index_buffer);
    for (int s = 0; s < 2; s++) {
        if (in_buffers)
            glBindBufferARB(GL_ARRAY_BUFFER_ARB, strand_buffers[s]);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(
            3, GL_FLOAT, sizeof(strand_vertex),
            gl_array_pointer(strands[s], offsetof(strand_vertex, position), in_buffers));
        glNormalPointer(GL_FLOAT, sizeof(strand_vertex),
                        gl_array_pointer(strands[s], offsetof(strand_vertex, normal), in_buffers));
        glTexCoordPointer(
            2, GL_FLOAT, sizeof(strand_vertex),
            gl_array_pointer(strands[s], offsetof(strand_vertex, texcoord), in_buffers));
        draw_shown_pieces(strand_indices, PIECE_SAMPLES * 4 * RING_POINTS);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (in_buffers) {
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
        glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    }
    glPopAttrib();
}

vec3 dna_knot_point(int sample) {
    follow_twist();
    return knot_points[sample];
}
const mat4 *dna_frame(int sample) {
    follow_twist();
    return &frames[sample];
}
const float *dna_strand_vertices(int strand) {
    follow_twist();
    return &strands[strand][0].position.x;
}
const float *dna_rung_vertices() {
    return inner_tube_vertex_array.vertices[0].position;
}
const uint16_t *dna_rung_indices() {
    return inner_tube_vertex_array.quad_indices;
}
