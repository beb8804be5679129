/*
 * Checks the double strand and its rungs against the torus knot they follow. The knot's points and
 * the twisted frames serve as the reference: strand rings and rung ends must land where a frame
 * places them around its point. Frames and strands depend on a shared phase, which one test sets
 * and puts back and the last moves on by a tick.
 */
#include "rendering/fx/dna_draw.h"
#include "simulation/fx/dna.h"

#include "fx_support.h"

#include <cmath>
#include <vector>

namespace {

// The knot has 190 samples and a ring 8 distinct vertices; the extra ring and vertex repeat the
// first so that they can carry their own texture coordinates. The 8 floats are position, normal
// and two texture coordinates.
constexpr int RINGS = 191, RING_VERTICES = 9, FLOATS = 8;
// Distance from the knot to each strand's centre, measured along the frame's binormal; it is also
// half the length of a rung.
constexpr float STRAND_OFFSET = 2.7834249f;

const float *strand_vertex(int strand, int ring, int vertex) {
    return dna_strand_vertices(strand) + (ring * RING_VERTICES + vertex) * FLOATS;
}

vec3 position_of(const float *v) {
    return {v[0], v[1], v[2]};
}

// Axis 0 is the twisted normal, 1 the binormal and 2 the tangent; mat4_column counts its columns
// from 1, hence the added one.
vec3 column(int sample, int axis) {
    vec3 c;
    mat4_column(dna_frame(sample), &c, axis + 1);
    return c;
}

// The centre of a strand's ring: the mean of its eight distinct vertices.
vec3 ring_centre(int strand, int ring) {
    vec3 sum = {0.f, 0.f, 0.f};
    // The ninth vertex repeats the first, so including it would pull the mean towards that side.
    for (int j = 0; j < 8; j++)
        sum = vec3_add(sum, position_of(strand_vertex(strand, ring, j)));
    return vec3_scale(sum, 1.f / 8.f);
}

void expect_near(vec3 a, vec3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

TEST(Dna, StrandsCloseWithoutASeamInBothDirections) {
    for (int strand = 0; strand < 2; strand++)
        for (int j = 0; j < RING_VERTICES; j++) {
            SCOPED_TRACE(testing::Message() << "strand " << strand << " vertex " << j);
            const float *first = strand_vertex(strand, 0, j),
                        *last = strand_vertex(strand, RINGS - 1, j);
            // The comparison is exact, as even a rounding difference between the two ends could
            // open a crack. The texture coordinates are left out because they must differ by whole
            // wraps.
            for (int k = 0; k < 6; k++) // position and normal
                ASSERT_EQ(first[k], last[k]) << k;
            EXPECT_EQ(first[7], 0.f);
            EXPECT_NEAR(last[7], 100.f, 1e-3f) << "the texture wraps 100 times along the strand";
        }
    for (int strand = 0; strand < 2; strand++)
        for (int i = 0; i < RINGS; i++) {
            SCOPED_TRACE(testing::Message() << "strand " << strand << " ring " << i);
            const float *first = strand_vertex(strand, i, 0), *last = strand_vertex(strand, i, 8);
            for (int k = 0; k < 6; k++)
                ASSERT_EQ(first[k], last[k]) << k;
            EXPECT_EQ(first[6], 0.f);
            EXPECT_EQ(last[6], 1.f) << "the texture wraps once around the strand";
        }
}

TEST(Dna, CentreLineIsTheTorusKnot) {
    // At t = 0 the radius is 6.68022 x (2 + 1) = 20.04066.
    expect_near(dna_knot_point(0), {20.04066f, 0.f, 0.f}, 1e-4f);
    // Half way, t = 2 pi: radius 6.68022 x (2 + cos 3 pi), height 6.68022 x sin 3 pi.
    expect_near(dna_knot_point(95), {6.68022f, 0.f, 0.f}, 1e-4f);
    const vec3 k = dna_knot_point(37); // t = 37 x 0.06613879
    const float t = 2.44713523f, r = 6.68022f * (2.f + std::cos(1.5f * t));
    expect_near(k, {r * std::cos(t), r * std::sin(t), 6.68022f * std::sin(1.5f * t)}, 1e-4f);
}

TEST(Dna, FramesAreTwistedNormalBinormalAndTangent) {
    // Sample 189 is the last distinct one; the modulo below takes its successor back to sample 0.
    for (int i : {0, 1, 63, 128, 189}) {
        SCOPED_TRACE(i);
        const vec3 n = column(i, 0), b = column(i, 1), t = column(i, 2);
        for (const vec3 &c : {n, b, t})
            EXPECT_NEAR(vec3_length(&c), 1.f, 1e-5f);
        EXPECT_NEAR(vec3_dot(n, t), 0.f, 1e-5f);
        expect_near(b, vec3_cross(n, t), 1e-5f);
        // The chord to the next sample only approximates the tangent, so the check on it is loose,
        // but it still catches a tangent that points backwards.
        vec3 along = vec3_sub(dna_knot_point((i + 1) % 190), dna_knot_point(i));
        vec3_normalize(&along);
        EXPECT_GT(vec3_dot(t, along), 0.99f);
    }
}

TEST(Dna, TheTwistTurnsSixRadiansPerUnitOfTheKnotsParameterFromThePhase) {
    // The frame's normal is the knot's outward normal turned about the
    // tangent by the phase plus 6 t, with t = 0.06613879 i at sample i.
    const float phase = dna_phase();
    // No tick runs before the frames are read, so the new phase must show in them at once.
    dna_set_phase(0.5f);
    for (int i : {0, 1, 2, 47, 95, 140, 189}) {
        SCOPED_TRACE(i);
        const vec3 twisted = column(i, 0), tangent = column(i, 2);
        vec3 outward = dna_knot_point(i);
        vec3_normalize(&outward);
        // Taking away the part along the tangent leaves the outward direction square to the curve,
        // which is the normal before any twist.
        vec3 n = vec3_sub(outward, vec3_scale(tangent, vec3_dot(tangent, outward)));
        vec3_normalize(&n);
        // The angle is measured from the untwisted normal towards its cross product with the
        // tangent, the same handedness the frames use for their binormal.
        const double turned =
            std::atan2(vec3_dot(twisted, vec3_cross(n, tangent)), vec3_dot(twisted, n));
        const double expected = 0.5 + 6.0 * 0.06613879 * i;
        // atan2 stays within half a turn while the expected angle keeps growing, to about 75.5 at
        // sample 189, so whole turns are removed before comparing.
        EXPECT_NEAR(std::remainder(turned - expected, 2.0 * M_PI), 0.0, 1e-3);
    }
    dna_set_phase(phase);
}

TEST(Dna, StrandsAreFlatRibbonsEitherSideOfTheKnot) {
    for (int i : {0, 40, 111, 189}) {
        SCOPED_TRACE(i);
        const vec3 centre_a = ring_centre(0, i), centre_b = ring_centre(1, i);
        expect_near(vec3_scale(vec3_add(centre_a, centre_b), 0.5f), dna_knot_point(i), 1e-4f);
        expect_near(centre_a, vec3_add(dna_knot_point(i), vec3_scale(column(i, 1), STRAND_OFFSET)),
                    1e-4f);
        // Three times as wide along the twisted normal as along the binormal.
        const vec3 across = vec3_sub(position_of(strand_vertex(0, i, 2)), centre_a);
        // Vertex 0 lies along the binormal and vertex 2, a quarter of the ring further, along the
        // normal, so these two offsets give the ribbon's half thickness and half width.
        const vec3 up = vec3_sub(position_of(strand_vertex(0, i, 0)), centre_a);
        expect_near(across, vec3_scale(column(i, 0), 0.9352307885885239f), 1e-4f);
        expect_near(up, vec3_scale(column(i, 1), 0.31174359619617464f), 1e-4f);
        // Normals point out of the strand.
        const float *v = strand_vertex(0, i, 0);
        EXPECT_GT(vec3_dot({v[3], v[4], v[5]}, column(i, 1)), 0.9f);
    }
}

TEST(Dna, RungIsAPinchedTubeSpanningTheStrandCentres) {
    const float *v = dna_rung_vertices();
    // Each of the 5 steps round the tube has 7 profile points of 6 floats, so vertex 7 is the
    // first point of step 1.
    auto vertex = [v](int index) { return v + index * 6; };
    // Step 1 of 5 at 72 degrees, first profile point.
    EXPECT_NEAR(vertex(7)[0], 0.0963341f, 1e-5f);
    EXPECT_NEAR(vertex(7)[1], -2.7834249f, 1e-6f);
    EXPECT_NEAR(vertex(7)[2], 0.2964858f, 1e-5f);
    EXPECT_NEAR(vertex(7)[3], 0.3090170f, 1e-5f);
    EXPECT_NEAR(vertex(7)[4], 0.f, 1e-6f);
    EXPECT_NEAR(vertex(7)[5], 0.9510565f, 1e-5f);
    // The pinch at the middle and the slope of the normals beside it.
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(vertex(3)[k], 0.f, 1e-6f);
    // Points 2 and 4 lie either side of the pinch at point 3, so their normals lean towards the
    // middle from opposite ends and the y parts have opposite signs.
    EXPECT_NEAR(vertex(2)[3], 0.5812382f, 1e-5f);
    EXPECT_NEAR(vertex(2)[4], 0.8137335f, 1e-5f);
    EXPECT_NEAR(vertex(4)[4], -0.8137335f, 1e-5f);
    // Five steps of 6 quads with 4 indices each make 120. The last quad starts at 116 and must
    // wrap to step 0 instead of naming a sixth step.
    const uint16_t *q = dna_rung_indices();
    EXPECT_EQ(q[0], 7);
    EXPECT_EQ(q[1], 8);
    EXPECT_EQ(q[2], 1);
    EXPECT_EQ(q[3], 0);
    EXPECT_EQ(q[119], 4 * 7 + 5) << "the last quad closes the tube back to step 0";
    EXPECT_EQ(q[116], 0 + 5);

    // Placed at a sample by its frame, the rung's ends are the strands' centres.
    for (int i : {0, 94, 188}) {
        vec3 end;
        const vec3 local = {0.f, STRAND_OFFSET, 0.f};
        // The rung's y axis turns into the binormal, so its positive end belongs to strand 0.
        mat4_transform_vector(&end, dna_frame(i), &local);
        expect_near(vec3_add(dna_knot_point(i), end), ring_centre(0, i), 1e-4f);
    }
}

TEST(Dna, EveryStrandVertexMovesEachTick) {
    // The vertices are copied because the pointer may refer to storage that the tick rewrites.
    std::vector<float> before(dna_strand_vertices(0),
                              dna_strand_vertices(0) + RINGS * RING_VERTICES * FLOATS);
    dna_update();
    const float *after = dna_strand_vertices(0);
    for (int v = 0; v < RINGS * RING_VERTICES; v++) {
        const vec3 d = vec3_sub(position_of(&after[v * FLOATS]), position_of(&before[v * FLOATS]));
        // The nearest vertices are about 2.47 from the knot, so a twist of 0.025 radians moves
        // them some 0.06, far above this limit.
        ASSERT_GT(vec3_length(&d), 1e-3f) << "vertex " << v;
    }
}
