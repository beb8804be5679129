// Bounds and record checks shared by the sections of the state dump.
#include "util/dump_section.h"

#include "util/le.h"

// Measures sections against the bytes available and reports the first problem as text, or null
// with the length set; on a problem the length is left untouched.
const char *const DUMP_SECTION_TRUNCATED = "runs past the end of the recording";

const char *dump_section_check_counted(const uint8_t *bytes, size_t available, int record_bytes,
                                       int max_count, const char *count_problem,
                                       dump_record_problem check_record, size_t *length) {
    if (available < 4)
        return DUMP_SECTION_TRUNCATED;
    // Read only once four bytes are known to exist.
    const int32_t count = le_read_i32(bytes);
    if (count < 0 || count > max_count)
        return count_problem;
    // Three records of 16 bytes give 4 + 48 = 52. This bound is tested before the loop, so
    // check_record never sees a record beyond the data.
    const size_t total = 4 + static_cast<size_t>(count) * static_cast<size_t>(record_bytes);
    if (total > available)
        return DUMP_SECTION_TRUNCATED;
    if (check_record)
        for (int i = 0; i < count; i++)
            if (const char *problem =
                    check_record(bytes + 4 + static_cast<size_t>(i) * record_bytes))
                return problem;
    *length = total;
    return nullptr;
}

const char *dump_section_check_fixed(size_t available, size_t size, size_t *length) {
    if (available < size)
        return DUMP_SECTION_TRUNCATED;
    *length = size;
    return nullptr;
}
