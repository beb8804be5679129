// Short texts that float at a point of the arena and fade out: kill points
// and the names of collected power-ups. A fixed pool whose 140-byte records
// have the layout of the state dump's records.
#pragma once

#include "util/vec.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr int MAX_IN_GAME_TEXTS = 64;
constexpr int MAX_TEXT_LINES = 3;
constexpr int TEXT_LINE_BYTES = 30; // at most 29 characters and the terminator
constexpr int MAX_TEXT_CHARS = 89;

struct in_game_text {
    int32_t used;
    float x, y;
    int32_t num_lines;
    char lines[MAX_TEXT_LINES][TEXT_LINE_BYTES];
    char padding[2];
    int32_t max_width; // widest line in medium-font pixels
    float color[4];
    float scale;
    int32_t lifetime; // ticks
    int32_t age;      // ticks lived
};

constexpr int TEXT_DUMP_RECORD_BYTES = 140;
static_assert(sizeof(in_game_text) == TEXT_DUMP_RECORD_BYTES,
              "in-game text records keep the layout of their dump records");

// The pool, visible for tests and the state dump.
extern in_game_text in_game_texts[MAX_IN_GAME_TEXTS];

void texts_clear();
// Adds a text at pos; dropped silently when the pool is full.
void text_add(vec2 pos, const float color[4], float scale, int lifetime, const char *format, ...)
    __attribute__((format(printf, 5, 6)));
// Ages every text by one tick and frees those whose lifetime is over.
void texts_update();
void texts_dump(FILE *file);
// Restores the pool from a dump section; returns the bytes consumed.
int texts_restore(const uint8_t *buffer);
// Checks a dump section of at most available bytes without restoring it:
// null and its length, or why it cannot be restored.
const char *texts_dump_check(const uint8_t *bytes, size_t available, size_t *length);
