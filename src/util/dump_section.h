// Checking a state-dump section before it is restored: the recording the
// demo plays is read from a file, so every section is walked once at load
// time and refused there, rather than half-restored or read past its end.
#pragma once

#include <cstddef>
#include <cstdint>

// Why a record of a section cannot be restored, or null when it can.
using dump_record_problem = const char *(*)(const uint8_t *record);

// The text of a section that runs past the end of the bytes available.
extern const char *const DUMP_SECTION_TRUNCATED;

// A section that is a 32-bit little-endian count followed by that many
// records of record_bytes each. Returns null and sets *length when the count
// is between 0 and max_count, all records lie within available bytes and
// check_record (when given) finds nothing wrong with any of them;
// otherwise returns the problem: count_problem for a count out of range,
// DUMP_SECTION_TRUNCATED, or the record's problem.
const char *dump_section_check_counted(const uint8_t *bytes, size_t available, int record_bytes,
                                       int max_count, const char *count_problem,
                                       dump_record_problem check_record, size_t *length);

// A section of a fixed size: null and *length = size when it fits.
const char *dump_section_check_fixed(size_t available, size_t size, size_t *length);
