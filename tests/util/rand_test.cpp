#include "util/rand.h"

#include <gtest/gtest.h>
#include <random>

TEST(Rand, SeededWith5489MatchesTheReferenceSequence) {
    rand_seed(5489u);
    const uint32_t expected[] = {3499211612u, 581869302u,  3890346734u, 3586334585u, 545404204u,
                                 4161255391u, 3922919429u, 949333985u,  2715962298u, 1323567403u};
    for (uint32_t value : expected)
        EXPECT_EQ(rand_u32(), value);
}

TEST(Rand, TenThousandthOutputMatchesTheReference) {
    // The C++ standard fixes this value for the default-seeded mt19937.
    rand_seed(5489u);
    uint32_t value = 0;
    for (int i = 0; i < 10000; i++)
        value = rand_u32();
    EXPECT_EQ(value, 4123659995u);
}

TEST(Rand, AgreesWithTheStandardGeneratorOverSeveralTwists) {
    rand_seed(322419390u);
    std::mt19937 reference(322419390u);
    for (int i = 0; i < 3000; i++)
        ASSERT_EQ(rand_u32(), reference()) << "at output " << i;
}

TEST(Rand, DerivedDraws) {
    rand_seed(1u);
    for (int i = 0; i < 1000; i++)
        EXPECT_EQ(rand_int(1), 0u);

    rand_seed(7u);
    std::mt19937 reference(7u);
    for (int i = 0; i < 1000; i++) {
        const float f = rand_float();
        EXPECT_GE(f, 0.f);
        EXPECT_LE(f, 1.f);
        EXPECT_EQ(f, static_cast<float>(reference() / 4294967295.0));
        EXPECT_EQ(rand_int(17), reference() % 17);
    }
}
