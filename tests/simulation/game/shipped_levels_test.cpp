// The two shipped levels against the rules that can be checked without
// playing them: the arena geometry the walls and the backdrop rely on, sound
// limits and schedules, every foe kind and power-up in each level, a first
// level that brings in one kind of foe a wave, and arenas that change from
// wave to wave and sit apart on the backdrop sphere. How hard the waves play
// is measured by the balance tool, not here.
#include "simulation/game/levels.h"

#include "test_support.h"
#include "util/list.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

class ShippedLevels : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { in_directory(source_path("data"), levels_load); }
    static void TearDownTestSuite() { levels_free(); }

    void SetUp() override {
        for (int i = 0; i < 2; i++)
            ASSERT_NE(levels[i], nullptr) << "level " << i;
    }
};

std::string place(int level, int wave) {
    return "level-" + std::to_string(level) + ".txt wave " + std::to_string(wave + 1);
}

std::vector<const event *> events_of(const wave *w) {
    std::vector<const event *> events;
    for (list_node *n = w->events->head; n; n = n->next)
        events.push_back(static_cast<const event *>(n->data));
    return events;
}

float cross(vec2 o, vec2 a, vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float polygon_area(const arena *a) {
    float twice = 0.f;
    for (int i = 0; i < a->num_verts; i++)
        twice += cross({0.f, 0.f}, a->verts[i], a->verts[(i + 1) % a->num_verts]);
    return twice / 2.f;
}

// Distance from the origin to the line of wall i, positive on the inside.
float wall_distance(const arena *a, int i) {
    const vec2 p = a->verts[i], q = a->verts[(i + 1) % a->num_verts];
    return cross(p, q, {0.f, 0.f}) / std::hypot(q.x - p.x, q.y - p.y);
}

// Where the arena's centre lies on the backdrop sphere, as a unit vector:
// turned about the vertical axis by center.y, tilted about the horizontal
// axis by center.x (both degrees).
void sphere_direction(const arena *a, double out[3]) {
    const double tilt = a->center.x * M_PI / 180.0, turn = a->center.y * M_PI / 180.0;
    out[0] = std::cos(tilt) * std::sin(turn);
    out[1] = -std::sin(tilt);
    out[2] = std::cos(tilt) * std::cos(turn);
}

// Half the angle the arena's outline covers on the sphere (radius 25 units),
// border strip included, in degrees.
double outline_half_angle(const arena *a) {
    float reach = 0.f;
    for (int i = 0; i < a->num_verts; i++)
        reach = std::max(reach, std::hypot(a->verts[i].x, a->verts[i].y));
    return std::atan(reach * 1.04 / 25.0) * 180.0 / M_PI;
}

} // namespace

TEST_F(ShippedLevels, ArenasAreConvexCounterClockwiseAndHoldTheOriginWithRoomToSpare) {
    for (int l = 0; l < 2; l++) {
        for (int k = 0; k < levels[l]->num_waves; k++) {
            SCOPED_TRACE(place(l, k));
            const arena *a = levels[l]->waves[k]->arena;
            ASSERT_NE(a, nullptr);
            ASSERT_GE(a->num_verts, 3);
            for (int i = 0; i < a->num_verts; i++) {
                const vec2 p = a->verts[i];
                const vec2 q = a->verts[(i + 1) % a->num_verts];
                const vec2 r = a->verts[(i + 2) % a->num_verts];
                // Every corner turns left: convex and counter-clockwise.
                EXPECT_GT(cross(p, q, r), 0.f) << "corner at vertex " << (i + 1) % a->num_verts;
                // The ship starts at the origin and needs room to move off.
                EXPECT_GT(wall_distance(a, i), 2.f) << "wall " << i;
                // On the water sheet (7.2 units each way, less the border strip)
                // and within the play camera's height, which shows about 5.1
                // units above and below the ship and leans towards it.
                EXPECT_LE(std::fabs(p.x), 6.92f) << "vertex " << i;
                EXPECT_LE(std::fabs(p.y), 5.6f) << "vertex " << i;
            }
        }
    }
}

TEST_F(ShippedLevels, LimitsArePositiveAndEveryEventFallsInsideTheWave) {
    for (int l = 0; l < 2; l++) {
        EXPECT_GE(levels[l]->num_waves, 5) << "level " << l;
        for (int k = 0; k < levels[l]->num_waves; k++) {
            SCOPED_TRACE(place(l, k));
            const wave *w = levels[l]->waves[k];
            EXPECT_GT(w->max_foes, 0);
            EXPECT_LE(w->max_foes, 50) << "more than the foe pool holds";
            ASSERT_FALSE(events_of(w).empty());
            int total = 0;
            for (const event *e : events_of(w)) {
                SCOPED_TRACE("event at time " + std::to_string(e->time));
                // Time 0 never comes: the play tick counter starts at 1. A wave
                // lasts 1350 ticks.
                EXPECT_GT(e->time, 0);
                EXPECT_LT(e->time, 1350);
                EXPECT_GT(e->foe_count, 0);
                if (e->kind != EVENT_WALL) {
                    EXPECT_GT(e->radius, 0.f);
                }
                total += e->foe_count;
            }
            EXPECT_EQ(w->foe_count, total);
        }
    }
}

TEST_F(ShippedLevels, EachLevelHasEveryKindOfFoeAndDropsEveryPowerUp) {
    for (int l = 0; l < 2; l++) {
        SCOPED_TRACE("level-" + std::to_string(l) + ".txt");
        std::set<int> foes, powerups;
        for (int k = 0; k < levels[l]->num_waves; k++) {
            for (const event *e : events_of(levels[l]->waves[k])) {
                foes.insert(e->foe_type);
                if (e->powerup_type != -1)
                    powerups.insert(e->powerup_type);
            }
        }
        EXPECT_EQ(foes, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(powerups, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    }
}

TEST_F(ShippedLevels, TheFirstLevelBringsInOneKindOfFoeAWaveStartingWithDucks) {
    std::vector<int> met; // kinds in the order the waves bring them in
    for (int k = 0; k < levels[0]->num_waves; k++) {
        SCOPED_TRACE(place(0, k));
        std::set<int> fresh;
        for (const event *e : events_of(levels[0]->waves[k]))
            if (std::find(met.begin(), met.end(), e->foe_type) == met.end())
                fresh.insert(e->foe_type);
        EXPECT_EQ(fresh.size(), 1u) << "new kinds in one wave";
        met.insert(met.end(), fresh.begin(), fresh.end());
    }
    // Sitting ducks, then jarheads, a brute and bombers, in that order.
    ASSERT_GE(met.size(), 4u);
    EXPECT_EQ(std::vector<int>(met.begin(), met.begin() + 4), (std::vector<int>{0, 1, 2, 7}));
}

TEST_F(ShippedLevels, ArenasChangeShapeAndSizeFromWaveToWave) {
    for (int l = 0; l < 2; l++) {
        for (int k = 1; k < levels[l]->num_waves; k++) {
            SCOPED_TRACE(place(l, k));
            const arena *before = levels[l]->waves[k - 1]->arena;
            const arena *now = levels[l]->waves[k]->arena;
            EXPECT_NE(now->num_verts, before->num_verts) << "the same number of walls";
            const float a = polygon_area(before), b = polygon_area(now);
            EXPECT_GE(std::max(a, b) / std::min(a, b), 1.1f)
                << "areas " << a << " and " << b << " differ by less than a tenth";
        }
    }
}

TEST_F(ShippedLevels, ArenasSitApartOnTheBackdropSphere) {
    for (int l = 0; l < 2; l++) {
        for (int i = 0; i < levels[l]->num_waves; i++) {
            for (int j = i + 1; j < levels[l]->num_waves; j++) {
                SCOPED_TRACE(place(l, i) + " and wave " + std::to_string(j + 1));
                const arena *a = levels[l]->waves[i]->arena;
                const arena *b = levels[l]->waves[j]->arena;
                double u[3], v[3];
                sphere_direction(a, u);
                sphere_direction(b, v);
                const double dot = std::clamp(u[0] * v[0] + u[1] * v[1] + u[2] * v[2], -1.0, 1.0);
                const double apart = std::acos(dot) * 180.0 / M_PI;
                // The outlines of a level's arenas, shown together on the
                // sphere between waves, do not overlap.
                EXPECT_GT(apart, outline_half_angle(a) + outline_half_angle(b));
            }
        }
    }
}
