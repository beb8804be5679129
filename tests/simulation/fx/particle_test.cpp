// The particle pool: claiming slots, ticks with wall bounces, the quads it
// draws with their colours, and its state-dump section.
#include "simulation/fx/particle.h"

#include "simulation/game/in_game.h"
#include "simulation/game/levels.h"
#include "test_support.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A fresh pool and ramps, and a 14 x 14 square arena (or none) for the test.
class Particles : public ::testing::Test {
  protected:
    // current_arena points at this member during a test, so it has to live as long as the fixture
    // object.
    arena box{};

    void SetUp() override {
        particle_ramps_build();
        // The pool is global, so particles left by an earlier test would otherwise take the first
        // slots and upset the slot numbers expected below.
        particles_clear();
        box.num_verts = 4;
        // Counter-clockwise order makes the outward normals point away from the origin; listed
        // clockwise, the walls would report a hit for points inside.
        box.verts[0] = {-7.f, -7.f};
        box.verts[1] = {7.f, -7.f};
        box.verts[2] = {7.f, 7.f};
        box.verts[3] = {-7.f, 7.f};
        current_arena = &box;
    }
    void TearDown() override {
        particles_clear();
        // The fixture and its box go away after the test, so the global must not keep pointing at
        // them.
        current_arena = nullptr;
    }
};

// Claims a slot and gives it a motion that decay 1 keeps at constant speed. Fields not set here
// stay zero, because a claimed slot comes zeroed. The pool must have a free slot, as the result is
// not checked, and dir is stored as given, without being made a unit vector.
particle *moving(vec2 pos, vec2 dir, float speed) {
    particle *p = particle_alloc();
    p->lifetime = 50;
    p->pos = pos;
    p->dir = dir;
    p->speed = speed;
    p->decay = 1.f;
    return p;
}

// The builder gets only a pointer, so the buffer is sized for a full pool at four corners a
// particle and then cut to the number of vertices it reports.
std::vector<particle_vertex> vertices() {
    std::vector<particle_vertex> out(MAX_PARTICLES * 4);
    out.resize(static_cast<size_t>(particles_build_vertices(out.data())));
    return out;
}

std::vector<uint8_t> dumped() {
    return written_bytes(particles_dump);
}

::testing::AssertionResult at(const particle_vertex &v, float x, float y) {
    // Positions come out of float sums, where steps such as 0.1 are not exact, hence a tolerance
    // instead of equality.
    if (std::fabs(v.x - x) < 1e-5f && std::fabs(v.y - y) < 1e-5f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << v.x << ", " << v.y << ") instead of (" << x << ", " << y << ")";
}

} // namespace

// A claimed slot counts as in use even while its lifetime is still zero: none is set here, yet the
// count reaches 4096.
TEST_F(Particles, AFullPoolGivesNothingUntilCleared) {
    particle *first = particle_alloc();
    ASSERT_NE(first, nullptr);
    for (int i = 1; i < 4096; i++)
        ASSERT_NE(particle_alloc(), nullptr) << i;
    EXPECT_EQ(particles_in_use(), 4096);
    EXPECT_EQ(particle_alloc(), nullptr);
    particles_clear();
    EXPECT_EQ(particles_in_use(), 0);
    // Clearing also sends the search back to the start, so the very first slot is handed out
    // again.
    EXPECT_EQ(particle_alloc(), first);
}

// Slots 0 to 40 are claimed and only 33 runs out. The next claim has to take that hole rather than
// slot 41, which was never used.
TEST_F(Particles, AFreedSlotIsTheNextClaimedAndComesZeroed) {
    for (int i = 0; i < 40; i++)
        particle_alloc()->lifetime = i == 33 ? 1 : 10;
    particle_alloc()->lifetime = 10;
    // The address is taken before the tick, since particle_slot gives null for a slot that is
    // free.
    const particle *freed = particle_slot(33);
    particles_update(); // slot 33 lived its one tick
    EXPECT_EQ(particle_slot(33), nullptr);
    particle *p = particle_alloc();
    EXPECT_EQ(p, freed);
    // The slot held lifetime 1 before, so a zero here shows that claiming wiped it.
    EXPECT_EQ(p->lifetime, 0);
    EXPECT_EQ(p->speed, 0.f);
}

// The particle is drawn while its age is 0; the tick brings the age to 1, equal to its lifetime,
// and frees the slot.
TEST_F(Particles, ALifetimeOfOneEndsOnTheFirstTickAndIsNeverDrawnAfter) {
    particle *p = moving({1.f, 1.f}, {1.f, 0.f}, 0.1f);
    p->lifetime = 1;
    EXPECT_EQ(vertices().size(), 4u);
    particles_update();
    EXPECT_EQ(particles_in_use(), 0);
    EXPECT_TRUE(vertices().empty());
}

// The move uses the direction and speed from before the tick: x goes to 1 + 0.6 x 0.5 = 1.3. Had
// the acceleration been added first, it would be 1 + 0.7 x 0.5 = 1.35. Decay then scales speed,
// width and length alike.
TEST_F(Particles, ATickMovesAcceleratesAndDecays) {
    particle *p = moving({1.f, 2.f}, {0.6f, 0.8f}, 0.5f);
    p->accel = {0.1f, -0.2f};
    p->decay = 0.9f;
    p->width = 2.f;
    p->length = 3.f;
    particles_update();
    EXPECT_NEAR(p->pos.x, 1.3f, 1e-6f);
    EXPECT_NEAR(p->pos.y, 2.4f, 1e-6f);
    EXPECT_NEAR(p->dir.x, 0.7f, 1e-6f);
    EXPECT_NEAR(p->dir.y, 0.6f, 1e-6f);
    EXPECT_NEAR(p->speed, 0.45f, 1e-6f);
    EXPECT_NEAR(p->width, 1.8f, 1e-6f);
    EXPECT_NEAR(p->length, 2.7f, 1e-6f);
    EXPECT_EQ(p->age, 1);
}

TEST_F(Particles, CrossingAWallReversesTheNormalPartAndGoesOnAtItsOwnSpeed) {
    particle *p = moving({6.7f, 0.f}, {0.6f, 0.8f}, 0.2f); // next (6.82, 0.16): within 0.2 of x = 7
    particles_update();
    EXPECT_NEAR(p->dir.x, -0.6f, 1e-6f);
    EXPECT_NEAR(p->dir.y, 0.8f, 1e-6f);
    // The turned step starts from the old position, not from the point near the wall: 6.7 - 0.6 x
    // 0.2 = 6.58.
    EXPECT_NEAR(p->pos.x, 6.58f, 1e-5f);
    EXPECT_NEAR(p->pos.y, 0.16f, 1e-5f);
}

// A spawn burst's streaks pull back harder every tick, so their direction
// grows to many times a unit while their speed decays: at a wall they still
// move by direction times speed, never by the direction itself.
TEST_F(Particles, AGrownDirectionAtAWallStillMovesOnlyWhatItsSpeedAllows) {
    particle *p = moving({6.5f, 0.f}, {20.f, 0.f}, 0.03f); // next (7.1, 0): beyond x = 7
    particles_update();
    EXPECT_NEAR(p->dir.x, -20.f, 1e-5f);
    // The step is 20 x 0.03 = 0.6, so 6.5 - 0.6 = 5.9; moving by the bare direction would throw it
    // to -13.5.
    EXPECT_NEAR(p->pos.x, 5.9f, 1e-5f);
    EXPECT_NEAR(p->pos.y, 0.f, 1e-6f);
}

// The next point (6.9, 1.15) is still within 0.25 of the wall, so the wall reports a hit.
// Reversing the direction regardless would send the particle outward to 7.3, so one already
// heading inward keeps its course.
TEST_F(Particles, OneBeyondAWallHeadingBackInIsNotTurnedOut) {
    particle *p = moving({7.1f, 1.f}, {-0.8f, 0.6f}, 0.25f);
    particles_update();
    EXPECT_NEAR(p->dir.x, -0.8f, 1e-6f);
    EXPECT_NEAR(p->pos.x, 6.9f, 1e-5f);
    EXPECT_NEAR(p->pos.y, 1.15f, 1e-5f);
}

TEST_F(Particles, WithoutAnArenaNothingBounces) {
    // The step ends on x = 7, which would count as a hit if the box were still set.
    current_arena = nullptr; // the credits screen
    particle *p = moving({6.7f, 0.f}, {0.6f, 0.8f}, 0.5f);
    particles_update();
    EXPECT_NEAR(p->pos.x, 7.f, 1e-5f);
    EXPECT_NEAR(p->dir.x, 0.6f, 1e-6f);
}

// Corners run front left, back left, back right, front right, as seen along the direction. For (3,
// 4) the unit direction is (0.6, 0.8): half the length gives (0.12, 0.16), half the width to the
// left gives (-0.08, 0.06), and the first corner is (1 + 0.12 - 0.08, 2 + 0.16 + 0.06) = (1.04,
// 2.22).
TEST_F(Particles, AQuadLiesAlongTheDirectionOfTravel) {
    struct {
        const char *name;
        vec2 dir;
        float q1x, q1y, q2x, q2y, q3x, q3y, q4x, q4y;
    } cases[] = {
        // Length 0.4 along d, width 0.2 across it, centred on (1, 2).
        {"at rest: along +x", {0.f, 0.f}, 1.2f, 2.1f, 0.8f, 2.1f, 0.8f, 1.9f, 1.2f, 1.9f},
        {"any length", {0.f, -5.f}, 1.1f, 1.8f, 1.1f, 2.2f, 0.9f, 2.2f, 0.9f, 1.8f},
        {"diagonally", {3.f, 4.f}, 1.04f, 2.22f, 0.8f, 1.9f, 0.96f, 1.78f, 1.2f, 2.1f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        particles_clear();
        particle *p = moving({1.f, 2.f}, c.dir, 0.f);
        p->length = 0.4f;
        p->width = 0.2f;
        const std::vector<particle_vertex> v = vertices();
        ASSERT_EQ(v.size(), 4u);
        EXPECT_TRUE(at(v[0], c.q1x, c.q1y));
        EXPECT_TRUE(at(v[1], c.q2x, c.q2y));
        EXPECT_TRUE(at(v[2], c.q3x, c.q3y));
        EXPECT_TRUE(at(v[3], c.q4x, c.q4y));
        // Texture s runs across the quad from left to right, t from its front to its back.
        const int s[] = {0, 0, 1, 1}, t[] = {0, 1, 1, 0};
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(v[i].s, s[i]);
            EXPECT_EQ(v[i].t, t[i]);
        }
    }
}

// The ramp index is cut to a whole number: age 9 of 10 gives 2304 / 10 = 230.
TEST_F(Particles, ColourFadesAlongItsRampWithAge) {
    struct {
        int palette, age, lifetime;
        uint8_t r, g, b; // ramp entry age x 256 / lifetime
    } cases[] = {
        {0, 0, 10, 173, 255, 255}, // entry 0, the brightest
        {0, 9, 10, 7, 36, 36},     // entry 230
        {3, 0, 30, 255, 255, 173},
        {6, 15, 30, 194, 31, 113}, // entry 128
    };
    for (const auto &c : cases) {
        // The trace packs both numbers into one: 6015 is palette 6 at age 15.
        SCOPED_TRACE(c.palette * 1000 + c.age);
        particles_clear();
        particle *p = moving({0.f, 0.f}, {1.f, 0.f}, 0.f);
        p->palette = c.palette;
        p->age = c.age;
        p->lifetime = c.lifetime;
        p->length = p->width = 1.f;
        const std::vector<particle_vertex> v = vertices();
        ASSERT_EQ(v.size(), 4u);
        for (const particle_vertex &corner : v) {
            EXPECT_EQ(corner.red, c.r);
            EXPECT_EQ(corner.green, c.g);
            EXPECT_EQ(corner.blue, c.b);
        }
    }
}

// A record takes 27 bytes: three single bytes, two vectors of 8 and two floats of 4. Speed,
// acceleration and decay are not among them.
TEST_F(Particles, TheDumpSectionIsWrittenFieldByField) {
    particle_alloc()->lifetime = 1; // slot 0: gone after the tick, so not written
    particle *p = particle_alloc();
    p->palette = 4;
    p->age = 2;
    p->lifetime = 300; // only its low 8 bits are kept
    p->dir = {1.f, -2.f};
    p->pos = {0.5f, 3.f};
    p->width = 0.25f;
    p->length = -1.f;
    // The tick multiplies width and length by decay, so a decay left at zero would turn both into
    // 0 before the dump.
    p->decay = 1.f;
    particle *q = particle_alloc();
    q->lifetime = 9;
    q->palette = 1;
    particles_update(); // frees slot 0, ages the others
    const std::vector<uint8_t> bytes = dumped();
    const std::vector<uint8_t> expected = {
        2,    0,    0,    0,                            // particles in use
        4,    3,    44,                                 // palette, age, lifetime & 0xFF
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0, // dir (1, -2)
        0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x40, 0x40, // pos (0.5, 3)
        0x00, 0x00, 0x80, 0x3E,                         // width 0.25
        0x00, 0x00, 0x80, 0xBF,                         // length -1
    };
    ASSERT_EQ(bytes.size(), 4u + 2 * 27u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 31), expected);
    EXPECT_EQ(bytes[31], 1); // the second record starts with its palette
}

// Slots 0 and 2 are dumped and come back as slots 0 and 1, packed together without the gap.
TEST_F(Particles, RestoringFillsTheFirstSlotsAndKeepsTheirMotion) {
    particle *a = particle_alloc();
    a->lifetime = 20;
    a->palette = 2;
    a->pos = {1.f, 1.f};
    particle *b = particle_alloc();
    b->lifetime = 20;
    particle *c = particle_alloc();
    c->lifetime = 20;
    c->palette = 5;
    c->pos = {-2.f, 4.f};
    c->speed = 0.3f;
    c->decay = 0.5f;
    c->accel = {0.1f, 0.1f};
    std::vector<uint8_t> bytes;
    // Free the middle slot so the dump skips it.
    b->lifetime = 1;
    a->age = 5;
    particles_update();
    bytes = dumped();
    ASSERT_EQ(bytes.size(), 4u + 2 * 27u);
    a->speed = 0.7f; // motion the dump does not hold stays in the slots
    particles_clear();
    EXPECT_EQ(particles_restore(bytes.data()), 58);
    EXPECT_EQ(particles_in_use(), 2);
    const particle *first = particle_slot(0), *second = particle_slot(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(particle_slot(2), nullptr);
    EXPECT_EQ(first->palette, 2);
    EXPECT_EQ(first->age, 6);
    EXPECT_EQ(first->speed, 0.7f);
    EXPECT_EQ(second->palette, 5);
    EXPECT_EQ(second->age, 1);
    EXPECT_EQ(second->lifetime, 20);
    // The direction was zero during the tick and acceleration changes only the direction, so the
    // position is still the one set above.
    EXPECT_EQ(second->pos.x, -2.f);
    EXPECT_EQ(second->pos.y, 4.f);
}

TEST_F(Particles, RestoringAnEmptySectionFreesEverySlot) {
    for (int i = 0; i < 100; i++)
        particle_alloc()->lifetime = 10;
    const uint8_t empty[4] = {0, 0, 0, 0};
    // The return value is the number of bytes read, here just the count.
    EXPECT_EQ(particles_restore(empty), 4);
    EXPECT_EQ(particles_in_use(), 0);
}

TEST_F(Particles, AFullPoolRestoresAndALargerCountIsRefused) {
    std::vector<uint8_t> bytes(4 + 27 * 4096, 0);
    // The count is little-endian, so 0x10 in the second byte means 0x1000.
    bytes[1] = 0x10; // 4096
    EXPECT_EQ(particles_restore(bytes.data()), 4 + 27 * 4096);
    EXPECT_EQ(particles_in_use(), 4096);
    bytes[0] = 1; // 4097
    // The buffer holds records for 4096 particles only, so a count of 4097 must be refused before
    // a further record is read.
    EXPECT_EQ(fatal_message_of([&] { particles_restore(bytes.data()); }),
              "count >= 0 && count <= MAX_PARTICLES");
}
