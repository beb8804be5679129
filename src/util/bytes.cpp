// Little-endian float fields of the state dump.
#include "util/bytes.h"

#include <cstring>

// Converts floats to and from four bytes, lowest first, by copying their bits through a 32-bit
// integer and shifting, so the machine's byte order plays no part: 1.0f is 0x3F800000, written 00
// 00 80 3F.
void bytes_write_f32(FILE *file, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const uint8_t out[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                            static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    std::fwrite(out, 1, sizeof out, file);
}

// The caller must provide four readable bytes.
float bytes_read_f32(const uint8_t *buffer) {
    const uint32_t bits = static_cast<uint32_t>(buffer[0]) | static_cast<uint32_t>(buffer[1]) << 8 |
                          static_cast<uint32_t>(buffer[2]) << 16 |
                          static_cast<uint32_t>(buffer[3]) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
