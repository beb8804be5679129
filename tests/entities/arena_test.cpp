/*
 * Checks arena_collide_with on small hand-built polygons: whether a circle around a point reaches
 * a wall, and which wall's normal comes back. Vertices run counterclockwise, which makes the
 * reported normals point outwards. Every test builds its own arena, so none depends on loaded
 * levels or on another test.
 */
#include "entities/arena.h"

#include "game/levels.h"

#include <gtest/gtest.h>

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
    // Swapping two opposite corners reverses the winding, so the normals point inwards and the
    // centre, 5 units from each wall, counts as beyond one.
    std::swap(a.verts[1], a.verts[3]);
    vec2 normal;
    const vec2 centre = {0, 0};
    EXPECT_EQ(arena_collide_with(&a, &centre, 0.1f, &normal), 1);
}

TEST(ArenaCollide, ZeroLengthEdgeNeverReports) {
    arena a = square();
    a.num_verts = 5;
    a.verts[4] = a.verts[3]; // a repeated vertex
    // This is 0.2 from both the top and the left edge; the top one comes earlier in vertex order,
    // so its normal is expected.
    const vec2 point = {-4.8f, 4.8f};
    vec2 normal;
    ASSERT_EQ(arena_collide_with(&a, &point, 0.3f, &normal), 1);
    EXPECT_FLOAT_EQ(normal.y, 1.f); // the top edge, not the degenerate one
}

TEST(ArenaCollide, SlantedEdgeNormalIsUnitLength) {
    arena a{};
    a.num_verts = 3;
    a.verts[0] = {-4, -3};
    a.verts[1] = {4, -3};
    a.verts[2] = {0, 5};
    // The edge from (4, -3) to (0, 5) lies on 2x + y = 5. This point gives 5.4, just outside, and
    // the outward normal is about (0.89, 0.45).
    const vec2 point = {2.1f, 1.2f};
    vec2 normal;
    ASSERT_EQ(arena_collide_with(&a, &point, 0.3f, &normal), 1);
    EXPECT_NEAR(vec2_length(&normal), 1.f, 1e-6f);
    EXPECT_GT(normal.x, 0.f);
    EXPECT_GT(normal.y, 0.f);
}
