// A draw before any seeding must behave as if seeded with 5489. Other tests
// seed the generator, so the check runs in a fresh copy of this program.
#include "util/rand.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

TEST(RandUnseeded, FirstDrawsMatchSeed5489) {
    if (std::getenv("KELVARIS_RAND_CHILD")) {
        // Where it stands: as a generator seeded with 5489 that drew nothing.
        EXPECT_EQ(rand_tell().seed, 5489u);
        EXPECT_EQ(rand_tell().draws, 0u);
        EXPECT_EQ(rand_u32(), 3499211612u);
        EXPECT_EQ(rand_u32(), 581869302u);
        return;
    }
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    const std::string child = std::string("KELVARIS_RAND_CHILD=1 '") + self +
                              "' --gtest_filter=RandUnseeded.* >/dev/null 2>&1";
    EXPECT_EQ(std::system(child.c_str()), 0);
}
