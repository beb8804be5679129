#include "simulation/entities/arena.h"

#include "simulation/game/levels.h"
#include "test_support.h"
#include "rendering/entities/arena_draw.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

arena square() {
    arena a{};
    a.num_verts = 4;
    a.verts[0] = {-5, -5};
    a.verts[1] = {5, -5};
    a.verts[2] = {5, 5};
    a.verts[3] = {-5, 5};
    return a;
}

} // namespace

TEST(ArenaCollide, SquareCases) {
    const arena a = square();
    struct {
        vec2 point;
        float radius;
        int hit;
        vec2 normal;
    } cases[] = {
        {{4.8f, 0}, 0.3f, 1, {1, 0}},
        {{4.6f, 0}, 0.3f, 0, {}},
        {{0, 0}, 0.3f, 0, {}},
        {{0, -4.9f}, 0.3f, 1, {0, -1}},
        {{-7, 0}, 0.3f, 1, {-1, 0}},  // beyond the wall counts too
        {{4.9f, 4.9f}, 0.3f, 1, {1, 0}}, // a corner reports the earlier edge
        {{0, 4.75f}, 0.3f, 1, {0, 1}},
        {{0, 4.5f}, 0.5f, 0, {}},       // exactly the radius inside: strict test
        {{0, 4.5001f}, 0.5f, 1, {0, 1}},
    };
    for (const auto &c : cases) {
        vec2 normal = {99, 99};
        EXPECT_EQ(arena_collide_with(&a, &c.point, c.radius, &normal), c.hit)
            << c.point.x << "," << c.point.y;
        if (c.hit) {
            EXPECT_FLOAT_EQ(normal.x, c.normal.x);
            EXPECT_FLOAT_EQ(normal.y, c.normal.y);
        } else {
            EXPECT_EQ(normal.x, 99.f) << "the normal is left alone without a hit";
        }
    }
}

TEST(ArenaCollide, ClockwisePolygonReportsEveryInsidePoint) {
    arena a = square();
    std::swap(a.verts[1], a.verts[3]);
    vec2 normal;
    const vec2 centre = {0, 0};
    EXPECT_EQ(arena_collide_with(&a, &centre, 0.1f, &normal), 1);
}

TEST(ArenaCollide, ZeroLengthEdgeNeverReports) {
    arena a = square();
    a.num_verts = 5;
    a.verts[4] = a.verts[3]; // a repeated vertex
    const vec2 point = {-4.8f, 4.8f};
    vec2 normal;
    ASSERT_EQ(arena_collide_with(&a, &point, 0.3f, &normal), 1);
    EXPECT_FLOAT_EQ(normal.y, 1.f); // the top edge, not the degenerate one
}

TEST(ArenaCollide, SlantedEdge) {
    // The edge from (4, -3) to (0, 5) has the outward normal (8, 4) / sqrt(80);
    // the points lie on the inward normal through its midpoint (2, 1).
    arena a{};
    a.num_verts = 3;
    a.verts[0] = {-4, -3};
    a.verts[1] = {4, -3};
    a.verts[2] = {0, 5};
    struct {
        vec2 point;
        int hit;
    } cases[] = {
        {{1.740616f, 0.870308f}, 1}, // 0.29 inside
        {{1.722728f, 0.861364f}, 0}, // 0.31 inside
        {{2.1f, 1.2f}, 1},           // beyond the wall
    };
    for (const auto &c : cases) {
        vec2 normal = {99, 99};
        EXPECT_EQ(arena_collide_with(&a, &c.point, 0.3f, &normal), c.hit)
            << c.point.x << "," << c.point.y;
        if (c.hit) {
            EXPECT_NEAR(normal.x, 0.894427f, 1e-5f);
            EXPECT_NEAR(normal.y, 0.447214f, 1e-5f);
        }
    }
}

namespace {

// One vertex of the border strip as drawn: its place on the arena plane, its
// texture coordinate and its alpha.
struct strip_vertex {
    float x, y, s, t, alpha;
};

// Draws the border in feedback mode under an orthographic view of the plane
// from -20 to 20 on both axes, and returns the vertices OpenGL received.
std::vector<strip_vertex> border_vertices(const arena &a, float alpha, int style) {
    glViewport(0, 0, 800, 600);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-20, 20, -20, 20, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::vector<GLfloat> buffer(4096);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    arena_draw_border(&a, alpha, style);
    const GLint used = glRenderMode(GL_RENDER);
    std::vector<strip_vertex> out;
    // Each polygon: its token, its vertex count, then per vertex x, y, z,
    // r, g, b, a, s, t, r, q (window coordinates).
    for (GLint i = 0; i < used;) {
        EXPECT_EQ(buffer[i], GL_POLYGON_TOKEN);
        if (buffer[i] != GL_POLYGON_TOKEN)
            break;
        const int count = static_cast<int>(buffer[i + 1]);
        i += 2;
        for (int k = 0; k < count; k++, i += 11)
            out.push_back({buffer[i] / 800.f * 40.f - 20.f, buffer[i + 1] / 600.f * 40.f - 20.f,
                           buffer[i + 7], buffer[i + 8], buffer[i + 6]});
    }
    return out;
}

bool same_vertex(const strip_vertex &a, const strip_vertex &b) {
    // A hundredth of a world unit: the window grid here is a twentieth.
    return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f &&
           std::fabs(a.s - b.s) < 1e-4f && std::fabs(a.t - b.t) < 1e-4f;
}

} // namespace

TEST(ArenaBorder, StripCornersLieAlongEachVertexRay) {
    gl_test_window();
    in_directory(source_path("data"), arena_load);
    // Three vertices, each 10 from the origin, off the axes.
    arena a{};
    a.num_verts = 3;
    a.verts[0] = {8, -6};
    a.verts[1] = {6, 8};
    a.verts[2] = {-10, 0};
    struct {
        int style;
        float outer, inner; // of the vertex's distance from the origin
    } cases[] = {{3, 1.24f, 0.76f}, {2, 1.12f, 0.88f}, {0, 1.04f, 0.96f}, {1, 1.04f, 0.96f}};
    for (const auto &c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style));
        const std::vector<strip_vertex> drawn = border_vertices(a, 0.5f, c.style);
        // Each wall from v to w: (outer v, s 0 t 0), (outer w, 0 1), (inner w, 1 1), (inner v, 1 0).
        std::vector<strip_vertex> expected;
        for (int i = 0; i < 3; i++) {
            const vec2 v = a.verts[i], w = a.verts[(i + 1) % 3];
            expected.push_back({c.outer * v.x, c.outer * v.y, 0, 0, 0.5f});
            expected.push_back({c.outer * w.x, c.outer * w.y, 0, 1, 0.5f});
            expected.push_back({c.inner * w.x, c.inner * w.y, 1, 1, 0.5f});
            expected.push_back({c.inner * v.x, c.inner * v.y, 1, 0, 0.5f});
        }
        // OpenGL may hand a quad on as two triangles: every drawn vertex is
        // one of the expected corners, and every corner is drawn.
        ASSERT_GE(drawn.size(), expected.size());
        for (const strip_vertex &d : drawn) {
            EXPECT_TRUE(std::any_of(expected.begin(), expected.end(),
                                    [&](const strip_vertex &e) { return same_vertex(d, e); }))
                << "unexpected corner " << d.x << ", " << d.y << " (" << d.s << ", " << d.t << ")";
            EXPECT_NEAR(d.alpha, 0.5f, 1e-3f);
        }
        for (const strip_vertex &e : expected)
            EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                                    [&](const strip_vertex &d) { return same_vertex(d, e); }))
                << "missing corner " << e.x << ", " << e.y << " (" << e.s << ", " << e.t << ")";
    }
    // The documented figure: a vertex 10 from the origin gives corners 12.4 and 7.6 along its ray.
    const std::vector<strip_vertex> drawn = border_vertices(a, 1.f, 3);
    const strip_vertex far = {-12.4f, 0, 0, 0, 1}, near = {-7.6f, 0, 1, 0, 1};
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                            [&](const strip_vertex &d) { return same_vertex(d, far); }));
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                            [&](const strip_vertex &d) { return same_vertex(d, near); }));
}
