/*
 * Checks the vector and matrix functions against numbers worked out by hand and against each
 * other, such as an inverse multiplied back to the identity. A mat4 stores three rows of four
 * floats, with the translation in entries 3, 7 and 11 and a fourth row of 0 0 0 1 implied.
 * sample_transform supplies a rigid transform to the tests that need one with no special
 * structure. A tolerance of zero marks results that must agree exactly, mainly in-place calls
 * against separate ones. The tests share no variables, so their order does not matter.
 */
#include "util/vec.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr float PI = 3.14159265358979f;

void expect_mat_near(const mat4 &a, const mat4 &b, float tolerance = 1e-5f) {
    // Entry i is row i / 4, column i % 4, so a failure at entry 7 points to the y translation.
    for (int i = 0; i < 12; i++)
        EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "entry " << i;
}

void expect_vec_near(vec3 a, vec3 b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A rotation about all three axes followed by a translation.
mat4 sample_transform() {
    // The product is t * rx * ry * rz, so a point is turned about z first, then y, then x, and
    // moved last.
    mat4 rx, ry, rz, t, m;
    mat4_rotation_x(&rx, 0.3f);
    mat4_rotation_y(&ry, -1.1f);
    mat4_rotation_z(&rz, 2.0f);
    mat4_translation(&t, 4.f, -2.f, 7.5f);
    mat4_mul(&m, &rx, &ry);
    mat4_mul_in_place(&m, &rz);
    // The result is also the right operand here, so this helper relies on the aliasing that
    // MultiplyInPlaceMatchesSeparateResult checks.
    mat4_mul(&m, &t, &m);
    return m;
}

} // namespace

TEST(Vec, Normalize) {
    // A zero vector has no direction; it must stay zero and not become NaN through a division by
    // its length.
    vec3 zero = {0, 0, 0};
    vec3_normalize(&zero);
    expect_vec_near(zero, {0, 0, 0});
    vec3 v = {3, 0, 4};
    vec3_normalize(&v);
    expect_vec_near(v, {0.6f, 0, 0.8f});
    vec2 w = {0, -5};
    vec2_normalize(&w);
    EXPECT_FLOAT_EQ(w.y, -1.f);
    EXPECT_FLOAT_EQ(vec2_length_squared(&w), 1.f);
    // A direction off every axis.
    vec3 general = {1, -2, 2};
    vec3_normalize(&general);
    expect_vec_near(general, {1.f / 3, -2.f / 3, 2.f / 3});
    vec2 slant = {-3, 4};
    vec2_normalize(&slant);
    EXPECT_FLOAT_EQ(slant.x, -0.6f);
    EXPECT_FLOAT_EQ(slant.y, 0.8f);
}

TEST(Vec, CrossAndDotOfGeneralVectors) {
    const vec3 a = {1, 2, 3}, b = {-4, 5, 0.5f};
    // For example x = 2 * 0.5 - 3 * 5 = -14, and the dot product is -4 + 10 + 1.5 = 7.5.
    expect_vec_near(vec3_cross(a, b), {-14.f, -12.5f, 13.f});
    EXPECT_FLOAT_EQ(vec3_dot(a, b), 7.5f);
    EXPECT_FLOAT_EQ(vec3_length(&a), 3.7416574f); // the square root of 14
}

TEST(Mat4, MultiplyInPlaceMatchesSeparateResult) {
    mat4 a = sample_transform(), b, separate, in_place;
    mat4_rotation_z(&b, 0.7f);
    // Gives b a translation, so the fourth column of the product depends on both operands.
    b.m[3] = 1.5f;
    mat4_mul(&separate, &a, &b);
    mat4_copy(&in_place, &a);
    mat4_mul(&in_place, &in_place, &b);
    // Zero tolerance: writing the result over an operand must not change a value that is still to
    // be read.
    expect_mat_near(in_place, separate, 0.f);
    // b aliased as the result as well
    mat4 c = b;
    mat4_mul(&c, &a, &c);
    expect_mat_near(c, separate, 0.f);
}

TEST(Mat4, ProductOfGeneralMatrices) {
    const mat4 a = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    const mat4 b = {{2, 0, 1, -1, 1, 3, 0, 2, 0, 1, 4, 3}};
    mat4 m;
    mat4_mul(&m, &a, &b);
    // Small whole numbers are exact in float. Entry 3 is 1 * -1 + 2 * 2 + 3 * 3 + 4 = 16, where
    // the last 4 is a's own translation.
    const mat4 expected = {{4, 9, 13, 16, 16, 25, 33, 36, 28, 41, 53, 56}};
    expect_mat_near(m, expected, 0.f);
}

TEST(Mat4, ProductAppliesTheRightOperandFirst) {
    mat4 rotate, move, m;
    mat4_rotation_z(&rotate, PI / 2);
    mat4_translation(&move, 1.f, 0.f, 0.f);
    // With the operands swapped, the origin would stay put under the turn and end at (1,0,0).
    mat4_mul(&m, &rotate, &move);
    vec3 p = {0, 0, 0};
    mat4_transform_point_in_place(&p, &m);
    expect_vec_near(p, {0, 1, 0}); // moved to (1,0,0), then turned to (0,1,0)
}

TEST(Mat4, InverseOfRigidTransformIsTransposeAndBackTranslation) {
    const mat4 m = sample_transform();
    mat4 inverse, transposed;
    mat4_invert(&inverse, &m);
    mat4_transpose_rotation(&transposed, &m);
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(inverse.m[4 * r + c], transposed.m[4 * r + c], 1e-5f);
    vec3 t = {m.m[3], m.m[7], m.m[11]}, back;
    // Transforming t as a vector leaves out the translation column, which gives the transposed
    // rotation times t; the inverse must move by the negative of that.
    mat4_transform_vector(&back, &transposed, &t);
    expect_vec_near({inverse.m[3], inverse.m[7], inverse.m[11]}, {-back.x, -back.y, -back.z});

    mat4 product, identity;
    mat4_mul(&product, &m, &inverse);
    mat4_identity(&identity);
    expect_mat_near(product, identity);
    mat4 in_place = m;
    mat4_invert_in_place(&in_place);
    expect_mat_near(in_place, inverse, 0.f);
}

TEST(Mat4, InverseOfScaledMatrix) {
    mat4 s, r, m, inverse, product, identity;
    // Uneven scale makes the transpose useless as an inverse, so this needs the general path; the
    // determinant is 2 * 0.5 * 4 = 4.
    mat4_scale(&s, 2.f, 0.5f, 4.f);
    mat4_rotation_x(&r, 0.4f);
    mat4_mul(&m, &r, &s);
    m.m[7] = 3.f;
    mat4_invert(&inverse, &m);
    mat4_mul(&product, &inverse, &m);
    mat4_identity(&identity);
    expect_mat_near(product, identity);
}

TEST(Mat4, SingularInverseIsNotFinite) {
    mat4 m;
    // Flattening y makes the determinant zero. The first entry of the result must then be infinite
    // or NaN, which a caller can test for.
    mat4_scale(&m, 1.f, 0.f, 1.f);
    mat4 inverse;
    mat4_invert(&inverse, &m);
    EXPECT_FALSE(std::isfinite(inverse.m[0]));
}

TEST(Mat4, RotationSenses) {
    mat4 m;
    mat4_rotation_y(&m, PI / 2);
    // This sense takes x to z and z to -x, the reverse of the usual right-handed turn about y. The
    // x and z rotations below follow the usual sense.
    const mat4 expected = {{0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0}};
    expect_mat_near(m, expected);
    vec3 out;
    const vec3 x = {1, 0, 0}, z = {0, 0, 1}, y = {0, 1, 0};
    mat4_transform_vector(&out, &m, &x);
    expect_vec_near(out, {0, 0, 1});
    mat4_transform_vector(&out, &m, &z);
    expect_vec_near(out, {-1, 0, 0});

    mat4_rotation_x(&m, PI / 2);
    mat4_transform_vector(&out, &m, &y);
    expect_vec_near(out, {0, 0, 1});
    mat4_rotation_z(&m, PI / 2);
    mat4_transform_vector(&out, &m, &x);
    expect_vec_near(out, {0, 1, 0});
}

TEST(Mat4, ColumnAndRowSelectors) {
    const mat4 m = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    struct {
        int axis;
        // Axes count from 1, and a row leaves out its translation entry: row 1 is (1,2,3), without
        // the 4.
        vec3 column, row;
    } cases[] = {{1, {1, 5, 9}, {1, 2, 3}}, {2, {2, 6, 10}, {5, 6, 7}}, {3, {3, 7, 11}, {9, 10, 11}}};
    for (const auto &c : cases) {
        vec3 out;
        mat4_column(&m, &out, c.axis);
        expect_vec_near(out, c.column);
        mat4_row(&m, &out, c.axis);
        expect_vec_near(out, c.row);
    }
    for (int axis : {0, 4, -1}) {
        // Values found nowhere in m show that an axis outside 1 to 3 leaves the output untouched.
        vec3 out = {-7, -8, -9};
        mat4_column(&m, &out, axis);
        mat4_row(&m, &out, axis);
        expect_vec_near(out, {-7, -8, -9});
    }
}

TEST(Mat4, GeneralPointsAndVectors) {
    const mat4 m = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    const vec3 src = {1, -2, 3};
    vec3 out;
    mat4_transform_point(&out, &m, &src);
    // The first row gives 1 - 4 + 9 = 6, plus 4 for a point; a vector stops at 6.
    expect_vec_near(out, {10, 22, 34});
    mat4_transform_vector(&out, &m, &src);
    expect_vec_near(out, {6, 14, 22});
    vec3 p = src, v = src;
    mat4_transform_point_in_place(&p, &m);
    mat4_transform_vector_in_place(&v, &m);
    expect_vec_near(p, {10, 22, 34});
    expect_vec_near(v, {6, 14, 22});
}

TEST(Mat4, RotationsOfAGeneralVector) {
    // c = cos 0.5 = 0.8775826, s = sin 0.5 = 0.4794255, applied to (1, 2, 3).
    struct {
        void (*rotation)(mat4 *, float);
        vec3 expected;
    } cases[] = {
        {mat4_rotation_x, {1.f, 0.3168886f, 3.5915987f}},   // (1, 2c - 3s, 2s + 3c)
        {mat4_rotation_y, {-0.5606940f, 2.f, 3.1121732f}},  // (c - 3s, 2, s + 3c)
        {mat4_rotation_z, {-0.0812684f, 2.2345907f, 3.f}},  // (c - 2s, s + 2c, 3)
    };
    const vec3 v = {1, 2, 3};
    for (const auto &c : cases) {
        mat4 m;
        c.rotation(&m, 0.5f);
        vec3 out;
        mat4_transform_vector(&out, &m, &v);
        expect_vec_near(out, c.expected);
    }
}

TEST(Mat4, PointsAndVectors) {
    mat4 m;
    mat4_translation(&m, 1, 2, 3);
    const vec3 src[2] = {{1, 1, 1}, {0, 0, -1}};
    vec3 points[2], vectors[2];
    mat4_transform_points(points, &m, src, 2);
    mat4_transform_vectors(vectors, &m, src, 2);
    expect_vec_near(points[0], {2, 3, 4});
    expect_vec_near(points[1], {1, 2, 2});
    expect_vec_near(vectors[0], {1, 1, 1});
    expect_vec_near(vectors[1], {0, 0, -1});
    vec3 v = {1, 0, 0};
    mat4_transform_vector_in_place(&v, &m);
    expect_vec_near(v, {1, 0, 0});
}

TEST(Mat4, LookAtPutsTheTargetAheadOnPlusZ) {
    const vec3 eye = {0, 0, -10}, target = {0, 0, 0};
    mat4 m;
    // The rows of the result are s, u and f. The eye maps to the origin and the target to (0, 0,
    // distance).
    mat4_look_at(&m, &eye, &target);
    vec3 p = target;
    mat4_transform_point_in_place(&p, &m);
    expect_vec_near(p, {0, 0, 10});
    // u is the world up made orthogonal to f; s = u x f.
    expect_vec_near({m.m[4], m.m[5], m.m[6]}, {0, 1, 0});
    expect_vec_near({m.m[0], m.m[1], m.m[2]}, {1, 0, 0});
}

TEST(Mat4, LookAtAlongAGeneralDirection) {
    // From (1, 2, 3) towards (3, 5, 9): f = (2, 3, 6) / 7.
    const vec3 eye = {1, 2, 3}, target = {3, 5, 9};
    mat4 m;
    mat4_look_at(&m, &eye, &target);
    // World up x f is proportional to (6, 0, -2), which has length sqrt(40).
    expect_vec_near({m.m[0], m.m[1], m.m[2]}, {0.948683f, 0.f, -0.316228f});
    expect_vec_near({m.m[4], m.m[5], m.m[6]}, {-0.135526f, 0.903508f, -0.406579f});
    expect_vec_near({m.m[8], m.m[9], m.m[10]}, {2.f / 7, 3.f / 7, 6.f / 7});
    // The translation is minus each row dotted with the eye: for f, -(2 + 6 + 18) / 7 = -3.714286.
    expect_vec_near({m.m[3], m.m[7], m.m[11]}, {0.f, -0.451754f, -3.714286f});
    vec3 p = target;
    mat4_transform_point_in_place(&p, &m);
    expect_vec_near(p, {0, 0, 7});
}

TEST(Mat4, LookAtStraightUpDegenerates) {
    // The view direction is parallel to the world up, so no sideways axis can be derived. The s
    // and u rows come out as zero, not NaN, and the matrix cannot be inverted.
    const vec3 eye = {1, 2, 3}, target = {1, 7, 3};
    mat4 m;
    mat4_look_at(&m, &eye, &target);
    expect_vec_near({m.m[0], m.m[1], m.m[2]}, {0, 0, 0});
    expect_vec_near({m.m[4], m.m[5], m.m[6]}, {0, 0, 0});
    expect_vec_near({m.m[8], m.m[9], m.m[10]}, {0, 1, 0});
}

TEST(Mat4, ToGlIsColumnMajor) {
    mat4 identity;
    mat4_identity(&identity);
    float gl[16];
    mat4_to_gl(gl, &identity);
    // Indices 0, 5, 10 and 15 are the diagonal. The identity looks the same in either storage
    // order, so the second matrix is what tells them apart.
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(gl[i], i % 5 == 0 ? 1.f : 0.f);
    const mat4 m = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    mat4_to_gl(gl, &m);
    const float expected[16] = {1, 5, 9, 0, 2, 6, 10, 0, 3, 7, 11, 0, 4, 8, 12, 1};
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(gl[i], expected[i]);
}

TEST(Mat4, PrintWritesFourRows) {
    // The negative entry shows that the sign takes up a padding column, which keeps the columns
    // aligned.
    const mat4 m = {{1, 0, 0, 2.5f, 0, 1, 0, 0, 0, 0, -1, 0}};
    testing::internal::CaptureStdout();
    mat4_print(&m);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[  1.0000  0.0000  0.0000  2.5000 ]\n"
              "[  0.0000  1.0000  0.0000  0.0000 ]\n"
              "[  0.0000  0.0000 -1.0000  0.0000 ]\n"
              "[  0.0000  0.0000  0.0000  1.0000 ]\n");
}
