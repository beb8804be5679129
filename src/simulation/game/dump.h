// State dumps: the tick record, a snapshot of the game world written once per
// play tick while Tab has dumping on, and restoring one. A record is the 56
// bytes of the game record followed by eight sections, each written and read
// by its own module (ship, explosions, particles, shots, foes, backdrop,
// water, texts); every field is little-endian and the sections carry their
// own counts, so a record has no header and a dump file is records end to end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr int GAME_RECORD_DUMP_BYTES = 56;

// Tab in the game (with serialization on): the first press opens the next
// "dump-%d.bin" (numbered from 0 each run) among the player's files, the
// second closes it.
void dump_toggle();
// 1 while state dumps are being written.
int dump_is_on();
// Appends one tick record to the open dump file.
void dump_tick();

// Writes one tick record of the world as it stands.
void dump_record(FILE *file);
// Restores one tick record: the game record (in play, in the arena of its
// wave) and every section. Returns the bytes consumed.
int restore_tick(const uint8_t *bytes);

// Why a tick record cannot be restored: the section at fault, where it
// starts within the record, and the problem; problem is null when the record
// is whole and well-formed.
struct tick_record_fault {
    const char *section;
    size_t offset;
    const char *problem;
};

// Checks the tick record at bytes, of which available bytes may be read,
// without restoring anything; sets *length when it is whole and well-formed.
tick_record_fault dump_record_check(const uint8_t *bytes, size_t available, size_t *length);
// 1 when the levels loaded have the wave of a well-formed record (a
// recording made with other levels may name waves these lack).
int dump_record_fits_levels(const uint8_t *bytes);
