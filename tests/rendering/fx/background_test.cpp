#include "simulation/fx/background.h"

#include "core/options.h"
#include "core/settings.h"
#include "simulation/fx/bubbles.h"
#include "simulation/fx/dna.h"
#include "fx_support.h"
#include "test_support.h"
#include "rendering/fx/background_draw.h"
#include "rendering/fx/bubbles_draw.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

void set_angles(const uint8_t bytes[8]) {
    ASSERT_EQ(background_restore(bytes), 8);
}

std::vector<uint8_t> dump_bytes() {
    return written_bytes(background_dump);
}

void rebuild_backdrop(int vbo) {
    background_release();
    bubbles_release();
    options.general->has_vbo = vbo;
    background_init();
    bubbles_build();
}

double mean_brightness(const frame_pixels &f) {
    double sum = 0;
    for (uint8_t v : f)
        sum += v;
    return sum / f.size();
}

} // namespace

TEST(Background, AnglesAndTheTubesTwistTurnEveryTick) {
    const uint8_t zero[8] = {};
    set_angles(zero);
    dna_set_phase(0.f);
    for (int tick = 0; tick < 900; tick++)
        background_update();
    EXPECT_NEAR(background_backdrop_angle(), 360.f, 0.05f);
    EXPECT_NEAR(background_sphere_angle(), -270.f, 0.05f);
    EXPECT_NEAR(dna_phase(), 22.5f, 0.01f) << "the tube twists 0.025 radians a tick";
    background_reset();
    EXPECT_EQ(background_backdrop_angle(), 0.f);
    EXPECT_NEAR(background_sphere_angle(), -270.f, 0.05f) << "the sphere keeps its turn";
    EXPECT_NEAR(dna_phase(), 22.5f, 0.01f) << "and the tube its twist";
}

TEST(Background, DumpHoldsTheTwoAnglesLittleEndian) {
    const uint8_t section[8] = {0x00, 0x00, 0xb4, 0x43, 0x00, 0x00, 0x87, 0xc3}; // 360.0, -270.0
    set_angles(section);
    EXPECT_EQ(background_backdrop_angle(), 360.f);
    EXPECT_EQ(background_sphere_angle(), -270.f);
    const std::vector<uint8_t> bytes = dump_bytes();
    ASSERT_EQ(bytes.size(), 8u);
    EXPECT_EQ(std::memcmp(bytes.data(), section, 8), 0);
}

TEST(Background, MemoryArraysDrawWhatBufferObjectsDraw) {
    if (!options.general->has_vbo)
        GTEST_SKIP() << "the driver offers no buffer objects to compare with";
    const frame_pixels from_buffers = draw_backdrop_frame(0, 0.f, 1);
    rebuild_backdrop(0);
    const frame_pixels from_memory = draw_backdrop_frame(0, 0.f, 1);
    rebuild_backdrop(1);
    EXPECT_GT(mean_brightness(from_buffers), 20.0) << "the backdrop was drawn";
    const frame_difference d = compare_frames(from_buffers, from_memory);
    EXPECT_EQ(d.largest, 0);
}

// The shipped halo.png is black but for a ring whose texels lie 0.2845 to
// 0.48677 of the picture from its centre; a linear filter reaches 1.5 of its
// 256 texels further. The halo is drawn additively, so leaving out the black
// inside and the black corners changes nothing, as long as the drawn ring
// holds every texel a filter can reach: inside 0.27865, outside 0.49262, and
// the corners (0.707 from the centre) left out.
TEST(Background, TheHaloIsDrawnOnlyWhereItsPictureIsNotBlack) {
    const halo_ring ring = background_halo_ring();
    EXPECT_LE(ring.inner, 0.27865f);
    EXPECT_GT(ring.inner, 0.25f);
    EXPECT_GE(ring.outer, 0.49262f);
    EXPECT_LT(ring.outer, 0.5f);
}

// The outlines are blended over the backdrop with the fade as their opacity,
// so half the fade changes the picture half as much.
TEST(Background, ArenaOutlinesShowWithTheFade) {
    const frame_pixels none = draw_backdrop_frame(0, 0.f, 1);
    const frame_pixels half = draw_backdrop_frame(0, 0.5f, 1);
    const frame_pixels full = draw_backdrop_frame(0, 1.f, 1);
    EXPECT_EQ(compare_frames(none, draw_backdrop_frame(0, 0.f, 1)).largest, 0);
    const frame_difference at_half = compare_frames(none, half);
    const frame_difference at_full = compare_frames(none, full);
    EXPECT_GT(at_full.pixels_over_two, 2000);
    EXPECT_NEAR(at_half.mean / at_full.mean, 0.5, 0.05);
    // The other level's arenas sit elsewhere on the sphere.
    EXPECT_GT(compare_frames(full, draw_backdrop_frame(1, 1.f, 1)).pixels_over_two, 2000);
}

// Bubbles are added to the picture: with them nothing gets darker, and some pixels brighter.
TEST(Background, BubblesOnlyWhenAsked) {
    // Bring a bubble to the near side of the sphere, where nothing hides it.
    bubble *b = bubbles_slot(0);
    const bubble kept = *b;
    b->pos = {0.f, 0.f, 20.f};
    const frame_pixels with = draw_backdrop_frame(0, 0.f, 1);
    const frame_pixels without = draw_backdrop_frame(0, 0.f, 0);
    *b = kept;
    long brighter = 0, darker = 0;
    for (size_t i = 0; i < with.size(); i++) {
        brighter += with[i] > without[i];
        darker += with[i] < without[i];
    }
    EXPECT_GT(brighter, 100);
    EXPECT_EQ(darker, 0);
}
