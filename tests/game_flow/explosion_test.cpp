// Explosions in the real game: frames over a life, growth by kind, a full
// pool, the drawing order and the dump section.
#include "simulation/fx/explosion.h"
#include "simulation/game/in_game.h"
#include "play_support.h"
#include "test_support.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The slot of the explosion at pos, or null.
const explosion *explosion_at(vec2 pos) {
    // Matching the coordinates exactly works because each test looks up the same float values it
    // passed to explosion_add. If two active explosions shared a position, the lower slot would be
    // returned.
    for (int i = 0; i < MAX_EXPLOSIONS; i++) {
        const explosion *e = explosion_slot(i);
        if (e->active && e->pos.x == pos.x && e->pos.y == pos.y)
            return e;
    }
    return nullptr;
}

void clear_explosions() {
    // Nothing else makes explosions in the empty fixture arena: let them run out.
    for (int t = 0; t < 40 && explosions_active() > 0; t++)
        ticks(1);
    // A fatal assertion leaves only this helper, so the calling test would still carry on after a
    // failure here.
    ASSERT_EQ(explosions_active(), 0);
}

std::vector<uint8_t> dump_bytes() {
    return written_bytes(explosions_dump);
}

} // namespace

TEST_F(InPlay, AnExplosionShowsEachFrameOfItsStripInTurnOverItsLife) {
    // The expected frame is age * 16 / lifetime, rounded down. With a lifetime of 20, age 6 gives
    // 4.8 and so frame 4 again, while age 7 gives 5.6 and so frame 5.
    struct {
        int lifetime;
        int frames[24]; // after 0, 1, 2, ... ticks
    } cases[] = {
        {16, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {20, {0, 0, 1, 2, 3, 4, 4, 5, 6, 7, 8, 8, 9, 10, 11, 12, 12, 13, 14, 15}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lifetime);
        clear_explosions();
        const vec2 at = {1.25f, -2.5f};
        explosion_add(&at, 0.5f, EXPLOSION_FIRE, c.lifetime);
        // This points at the pool slot itself, so the loop sees each tick's changes and the last
        // check can still read active once the explosion has ended.
        const explosion *e = explosion_at(at);
        ASSERT_NE(e, nullptr);
        for (int age = 0; age < c.lifetime; age++) {
            ASSERT_TRUE(e->active) << "age " << age;
            EXPECT_EQ(e->age, age);
            EXPECT_EQ(explosion_frame(e), c.frames[age]) << "age " << age;
            ticks(1);
        }
        EXPECT_FALSE(e->active);
    }
}

TEST_F(InPlay, ExplosionsGrowOrShrinkByKindAndTurn) {
    struct {
        int kind;
        float growth;
    } cases[] = {{EXPLOSION_FIRE, 1.08f},
                 {EXPLOSION_FLARE, 0.9f},
                 {EXPLOSION_RING, 1.1137f},
                 {EXPLOSION_BLUE_FIRE, 1.08f},
                 {EXPLOSION_BLUE_RING, 1.1137f}};
    clear_explosions();
    for (const auto &c : cases) {
        // Each kind gets its own x, from -3 for kind 0 to 1 for kind 4, so that explosion_at can
        // tell them apart.
        const vec2 at = {-3.f + c.kind, 1.f};
        explosion_add(&at, 0.5f, c.kind, 30);
    }
    // Starting angles are noted before any tick, as only the turn since then is known. They are
    // stored in table order but read back by kind, so the table must list the kinds in numeric
    // order from 0.
    std::vector<float> angles;
    for (const auto &c : cases)
        angles.push_back(explosion_at({-3.f + c.kind, 1.f})->angle);
    ticks(3);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        const explosion *e = explosion_at({-3.f + c.kind, 1.f});
        ASSERT_NE(e, nullptr);
        // Growth compounds once a tick: a fire goes from 0.5 to 0.5 * 1.08^3, about 0.63. The turn
        // of 22.5 is 7.5 degrees for each of the three ticks.
        EXPECT_NEAR(e->size, 0.5f * std::pow(c.growth, 3.f), 1e-5f);
        EXPECT_NEAR(e->angle, angles[c.kind] + 22.5f, 1e-3f);
        EXPECT_GE(angles[c.kind], 0.f);
        EXPECT_LE(angles[c.kind], 360.f);
    }
}

TEST_F(InPlay, AFullExplosionPoolTakesNoMore) {
    clear_explosions();
    for (int i = 0; i < MAX_EXPLOSIONS; i++) {
        const vec2 at = {0.01f * i, 0.f};
        explosion_add(&at, 0.2f, EXPLOSION_RING, 50);
    }
    EXPECT_EQ(explosions_active(), 128);
    // Comparing whole dumps shows that the refused explosion changed no live one, which the count
    // alone would miss.
    const std::vector<uint8_t> before = dump_bytes();
    const vec2 more = {3.f, 3.f};
    explosion_add(&more, 0.2f, EXPLOSION_FIRE, 50);
    EXPECT_EQ(dump_bytes(), before);
    EXPECT_EQ(explosion_at(more), nullptr);
}

TEST_F(InPlay, AdditiveRingsAreDrawnAfterBurstsAndFlaresAndBeforeBlueBursts) {
    clear_explosions();
    // Slot by slot: kinds 3, 2, 0, 4, 1, 2, 0.
    const int kinds[] = {3, 2, 0, 4, 1, 2, 0};
    for (int i = 0; i < 7; i++) {
        const vec2 at = {static_cast<float>(i), 0.f};
        explosion_add(&at, 0.2f, kinds[i], 50);
    }
    // The order is a list of slot numbers, with room for a full pool. Slots 2 and 6 hold kind 0
    // and so come first, and slot 3, the only kind 4, comes last.
    int order[MAX_EXPLOSIONS];
    ASSERT_EQ(explosion_draw_order(order), 7);
    const int expected[] = {2, 6, 4, 1, 5, 0, 3}; // kind by kind, slot order within
    for (int k = 0; k < 7; k++)
        EXPECT_EQ(order[k], expected[k]) << "position " << k;
}

TEST_F(InPlay, TheExplosionSectionRoundTrips) {
    clear_explosions();
    const vec2 a = {1.5f, -2.25f}, b = {-0.75f, 3.f};
    explosion_add(&a, 0.3f, EXPLOSION_RING, 18);
    explosion_add(&b, 0.6f, EXPLOSION_FLARE, 20);
    // Two ticks give age, size and angle values that differ from those of a new explosion.
    ticks(2);
    const std::vector<uint8_t> bytes = dump_bytes();
    ASSERT_EQ(bytes.size(), 4u + 2u * 32u);
    // Little-endian, field by field: the count, then active, size, angle, x, y,
    // lifetime, age, type.
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[1] | bytes[2] | bytes[3], 0);
    EXPECT_EQ(bytes[4], 1);
    // Lifetime is the sixth four-byte field, so it starts 20 bytes into the record, after the
    // four-byte count.
    EXPECT_EQ(bytes[4 + 20], 18);
    EXPECT_EQ(bytes[4 + 24], 2);
    EXPECT_EQ(bytes[4 + 28], EXPLOSION_RING);
    EXPECT_EQ(bytes[4 + 32 + 28], EXPLOSION_FLARE);
    const float x = -0.75f;
    uint8_t x_bytes[4];
    std::memcpy(x_bytes, &x, 4);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(bytes[4 + 32 + 12 + i], x_bytes[i]);

    // Back into slots 0 and 1 of an otherwise empty pool.
    for (int i = 0; i < 5; i++) {
        // These five extra explosions must vanish on restore: it replaces the pool's contents
        // rather than adding to them.
        const vec2 at = {0.f, static_cast<float>(i)};
        explosion_add(&at, 0.1f, EXPLOSION_FIRE, 40);
    }
    // The result is the number of bytes read, here 68.
    EXPECT_EQ(explosions_restore(bytes.data()), 4 + 2 * 32);
    EXPECT_EQ(explosions_active(), 2);
    EXPECT_EQ(dump_bytes(), bytes);
    EXPECT_TRUE(near(explosion_slot(0)->pos, a, 0.f));
    EXPECT_TRUE(near(explosion_slot(1)->pos, b, 0.f));
    // The size comes back as it had shrunk by the dump, two flare ticks at 0.9 each, and not as
    // first given.
    EXPECT_NEAR(explosion_slot(1)->size, 0.6f * 0.81f, 1e-6f);
}

TEST_F(InPlay, AFullExplosionSectionRestoresAndABrokenOneStopsTheGame) {
    clear_explosions();
    for (int i = 0; i < MAX_EXPLOSIONS; i++) {
        const vec2 at = {0.02f * i, 1.f};
        explosion_add(&at, 0.2f, i % NUM_EXPLOSION_KINDS, 30);
    }
    std::vector<uint8_t> bytes = dump_bytes();
    ASSERT_EQ(bytes.size(), 4u + 128u * 32u);
    EXPECT_EQ(explosions_restore(bytes.data()), 4 + 128 * 32);
    EXPECT_EQ(explosions_active(), 128);

    // The count's upper bytes are zero, so changing the lowest one makes it 129, one more than the
    // pool holds.
    bytes[0] = 129;
    EXPECT_EQ(fatal_message_of([&] { explosions_restore(bytes.data()); }),
              "count >= 0 && count <= MAX_EXPLOSIONS");
    // The count has to be valid again, or its check would stop the restore before the first
    // record's type is looked at.
    bytes[0] = 1;
    bytes[4 + 28] = 5; // no such kind
    EXPECT_EQ(fatal_message_of([&] { explosions_restore(bytes.data()); }),
              "e.type >= 0 && e.type < NUM_EXPLOSION_KINDS");
    clear_explosions();
}
