/*
 * Checks the high score table in memory and the rank given to a score, without touching a file.
 * The table and newest_entry are globals that insertions change, so the tests that use them first
 * call highscores_set_defaults. Insertions within a test build on each other, so their order
 * matters.
 */
#include "core/highscores.h"

#include <gtest/gtest.h>
#include <string>

TEST(HighScores, DefaultTable) {
    highscores_set_defaults();
    const int scores[NUM_HIGH_SCORES] = {100000, 75000, 54750, 38750, 26500,
                                         17500,  11250, 7250,  5000,  4000};
    const int levels[NUM_HIGH_SCORES] = {2, 2, 2, 1, 1, 1, 1, 1, 1, 1};
    const int waves[NUM_HIGH_SCORES] = {3, 2, 1, 7, 6, 5, 4, 3, 2, 1};
    for (int i = 0; i < NUM_HIGH_SCORES; i++) {
        EXPECT_EQ(high_scores[i].score, scores[i]);
        EXPECT_EQ(high_scores[i].level, levels[i]);
        EXPECT_EQ(high_scores[i].wave, waves[i]);
        EXPECT_EQ(std::string(high_scores[i].name).size(), 3u);
    }
    // -1 means that no row is marked as the newest.
    EXPECT_EQ(newest_entry, -1);
}

TEST(HighScores, QualifyingAndInsertion) {
    highscores_set_defaults();
    // A score equal to the tenth does not qualify; it has to beat it.
    EXPECT_FALSE(highscore_qualifies(4000));
    EXPECT_TRUE(highscore_qualifies(4001));
    highscore_insert("ABC", 3000, 1, 1);
    // A score too low for the table is dropped and marks no row.
    EXPECT_EQ(newest_entry, -1);

    // A score equal to existing ones goes above them.
    highscore_insert("EQU", 17500, 1, 4);
    EXPECT_EQ(newest_entry, 5);
    EXPECT_STREQ(high_scores[5].name, "EQU");
    EXPECT_EQ(high_scores[6].score, 17500);
    EXPECT_EQ(high_scores[9].score, 5000); // the old tenth dropped

    highscore_insert("TOP", 200000, 2, 1);
    EXPECT_EQ(newest_entry, 0);
    EXPECT_EQ(high_scores[1].score, 100000);

    highscore_insert("LOW", 8000, 1, 2);
    // After the two earlier insertions the last rows hold 11250 and 7250, so 8000 replaces the
    // 7250.
    EXPECT_EQ(newest_entry, 9);
    EXPECT_EQ(high_scores[9].score, 8000);
    EXPECT_EQ(high_scores[8].score, 11250);
}

TEST(HighScores, Ranks) {
    // The scores sit on either side of rank limits; a limit belongs to the higher rank, so 8999 is
    // still Patzer and 9000 is Novice.
    struct {
        int score;
        const char *name;
    } cases[] = {{0, "Patzer"},     {8999, "Patzer"}, {9000, "Novice"},  {22500, "Average"},
                 {89999, "Good"},   {90000, "Pro"},   {224999, "Elite"}, {449999, "*GOD*"},
                 {450000, "Bot"}};
    for (const auto &c : cases)
        EXPECT_STREQ(score_rank(c.score).name, c.name) << c.score;

    // Red rises from 0.2 at score 0 to 1 at 80000 while blue falls the same way, so halfway, at
    // 40000, both are 0.6. Beyond 80000 red stays at 1.
    const score_rank_result blue = score_rank(0), red = score_rank(80000), mid = score_rank(40000);
    EXPECT_FLOAT_EQ(blue.red, 0.2f);
    EXPECT_FLOAT_EQ(blue.blue, 1.f);
    EXPECT_FLOAT_EQ(red.red, 1.f);
    EXPECT_FLOAT_EQ(red.blue, 0.2f);
    EXPECT_NEAR(mid.red, 0.6f, 1e-5f);
    EXPECT_NEAR(mid.green, 0.2f, 1e-5f);
    EXPECT_NEAR(mid.blue, 0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(score_rank(500000).red, 1.f);
}
