// What a replay needs to know about the world besides the player's input:
// the part of it that a new game does not reset and that decides the game's
// course (the random generator's position, and the bubbles, whose rising
// draws random numbers as the game goes), a checksum of the world as it
// stands, and a digest of the data files that decide play.
#pragma once

#include <cstdint>
#include <vector>

struct replay_header;

// Notes in header what a new game is about to start from: the random
// generator's position, the bubbles and the tube's twist.
void replay_world_capture(replay_header *header);
// Whether the header's start_world is one this game writes.
bool replay_world_fits(const replay_header &header);
// Puts the world back where a header that fits says a game started from.
void replay_world_restore(const replay_header &header);
// A checksum of the world as the ticks leave it: the game record (but the
// combo message's countdown, which counts drawn frames), the inner state,
// the ship, foes, shots, bombs and power-ups in play, the statistics and the
// random generator's position.
uint32_t replay_world_checksum();

// Start-up, in the data folder: the digest of the settings file and the two
// level files, read as they are now.
void replay_world_init();
// That digest; computed on first use if start-up did not.
uint64_t replay_data_digest();
