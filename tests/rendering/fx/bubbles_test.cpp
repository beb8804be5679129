/*
 * Checks where bubbles start, how they rise, step and start again, and the wobbling meshes they
 * are drawn with. The tests share one set of bubbles, write into it through bubbles_slot and leave
 * it changed, so each sets up the slots or ticks it depends on.
 */
#include "simulation/fx/bubbles.h"

#include "fx_support.h"
#include "rendering/fx/bubbles_draw.h"

#include <cmath>
#include <vector>

namespace {

void expect_on_lower_half_sphere(const bubble &b) {
    EXPECT_NEAR(vec3_length(&b.pos), 22.5f, 1e-4f);
    EXPECT_LE(b.pos.y, 0.f);
    EXPECT_EQ(b.frame, 0);
    EXPECT_GE(b.speed, 0.05f);
    EXPECT_LE(b.speed, 0.15f);
}

// A row has 20 vertices of 6 floats, position then normal, so row 10, column 5 starts at float (20
// x 10 + 5) x 6 = 1230.
const float *frame_vertex(int frame, int row, int column) {
    return bubbles_frame_vertices(frame) + (20 * row + column) * 6;
}

} // namespace

TEST(Bubbles, StartOnTheLowerHalfOfTheirSphere) {
    bubbles_release();
    bubbles_init();
    int distinct_heights = 0;
    for (int i = 0; i < 20; i++) {
        SCOPED_TRACE(i);
        expect_on_lower_half_sphere(*bubbles_slot(i));
        distinct_heights += i > 0 && bubbles_slot(i)->pos.y != bubbles_slot(i - 1)->pos.y;
    }
    EXPECT_GT(distinct_heights, 15) << "each bubble has a place of its own";
}

TEST(Bubbles, RiseAndStepThroughTheirFramesOnePerTick) {
    // This start is about 10.2 from the centre, so the bubble stays inside its sphere for all 20
    // ticks and no restart resets its frame. It rises 20 x 0.1 = 2, from -10 to -8.
    bubble *b = bubbles_slot(3);
    *b = {{2.f, -10.f, 1.f}, 0, 0.1f};
    for (int tick = 1; tick <= 20; tick++) {
        bubbles_update();
        EXPECT_EQ(b->frame, tick % 20);
    }
    EXPECT_NEAR(b->pos.y, -8.f, 1e-4f);
    EXPECT_EQ(b->pos.x, 2.f);
}

TEST(Bubbles, StartAgainOnceTheyLeaveTheirSphere) {
    // Both start on the sphere's surface. Rising 0.1 takes the first just outside, to sqrt(22.5² +
    // 0.1²), about 22.5002, while the second moves inwards.
    bubble *leaving = bubbles_slot(0), *staying = bubbles_slot(1);
    *leaving = {{22.5f, 0.f, 0.f}, 7, 0.1f};
    *staying = {{0.f, -22.5f, 0.f}, 7, 0.1f};
    bubbles_update();
    expect_on_lower_half_sphere(*leaving);
    EXPECT_NEAR(staying->pos.y, -22.4f, 1e-4f);
    EXPECT_EQ(staying->frame, 8);
}

TEST(Bubbles, FramesWobbleTheRadiusWithLatitude) {
    // On the equator the radius is 0.4 x (1 + 0.2 sin phase).
    EXPECT_NEAR(frame_vertex(0, 10, 0)[0], 0.4f, 1e-6f);
    // Frame 5 of 20 is a quarter of the cycle, where the sine is 1: 0.4 x 1.2 = 0.48. Column 5 is
    // a quarter turn round, so there the radius appears in z.
    EXPECT_NEAR(frame_vertex(5, 10, 0)[0], 0.48f, 1e-6f);
    EXPECT_NEAR(frame_vertex(5, 10, 5)[2], 0.48f, 1e-6f);
    EXPECT_NEAR(frame_vertex(5, 10, 5)[0], 0.f, 1e-6f);
    EXPECT_NEAR(frame_vertex(15, 10, 0)[0], 0.32f, 1e-6f);
    // The south pole row, pulled in by the wobble at that latitude.
    EXPECT_NEAR(frame_vertex(0, 0, 7)[1], -0.3228814f, 1e-6f);
    // Normals point outwards, tilted down where the radius grows with latitude.
    EXPECT_NEAR(frame_vertex(0, 10, 0)[3], 0.9385f, 1e-3f);
    EXPECT_NEAR(frame_vertex(0, 10, 0)[4], -0.3454f, 1e-3f);
    EXPECT_NEAR(frame_vertex(0, 10, 5)[5], 0.9385f, 1e-3f);
}

TEST(Bubbles, RebuildingKeepsEveryBubbleWhereItIs) {
    for (int tick = 0; tick < 7; tick++)
        bubbles_update();
    std::vector<bubble> before;
    for (int i = 0; i < 20; i++)
        before.push_back(*bubbles_slot(i));
    bubbles_release();
    bubbles_build();
    for (int i = 0; i < 20; i++) {
        EXPECT_EQ(bubbles_slot(i)->pos.x, before[i].pos.x);
        EXPECT_EQ(bubbles_slot(i)->pos.y, before[i].pos.y);
        EXPECT_EQ(bubbles_slot(i)->frame, before[i].frame);
    }
}
