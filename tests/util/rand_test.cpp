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

// A replay keeps where the generator stood as a seed and a number of draws;
// going there from anywhere gives the same outputs as the generator that
// drew them, on either side of the 624-output twists.
TEST(Rand, TellAndSeekCarryThePositionAcrossTwists) {
    for (uint64_t draws : {0ull, 1ull, 623ull, 624ull, 625ull, 1247ull, 1248ull, 5000ull}) {
        SCOPED_TRACE(draws);
        rand_seed(322419390u);
        std::mt19937 reference(322419390u);
        for (uint64_t i = 0; i < draws; i++) {
            rand_u32();
            reference();
        }
        const rand_position here = rand_tell();
        EXPECT_EQ(here.seed, 322419390u);
        EXPECT_EQ(here.draws, draws);
        rand_seed(99u); // elsewhere
        rand_u32();
        rand_seek(here);
        EXPECT_EQ(rand_tell().draws, draws);
        for (int i = 0; i < 700; i++)
            ASSERT_EQ(rand_u32(), reference()) << "output " << i << " after the seek";
    }
}

TEST(Rand, ANewSeedStartsTheCountAgain) {
    rand_seed(3u);
    for (int i = 0; i < 10; i++)
        rand_u32();
    rand_seed(4u);
    EXPECT_EQ(rand_tell().seed, 4u);
    EXPECT_EQ(rand_tell().draws, 0u);
    rand_float();
    rand_int(5);
    EXPECT_EQ(rand_tell().draws, 2u);
}
