// Little-endian reading and writing of the state dump's fields.
#include "util/le.h"

#include <cstring>

namespace {

void write_u32(FILE *file, uint32_t value) {
    // Shifts pick the bytes by value, so the machine's own order plays no part: 0x01020304 is
    // written as 04 03 02 01.
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    std::fwrite(bytes, 1, sizeof bytes, file);
}

uint32_t read_u32(const uint8_t *bytes) {
    // Each byte is widened to unsigned 32 bits before its shift; as a plain int, a top byte of
    // 0x80 or more would be shifted into the sign bit. Four bytes must be readable.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

} // namespace

void le_write_u8(FILE *file, uint8_t value) {
    std::fputc(value, file);
}

void le_write_i32(FILE *file, int32_t value) {
    write_u32(file, static_cast<uint32_t>(value));
}

void le_write_f32(FILE *file, float value) {
    uint32_t bits;
    // Copies the bit pattern instead of converting the number: 1.0f becomes 0x3F800000, not 1.
    std::memcpy(&bits, &value, sizeof bits);
    write_u32(file, bits);
}

uint8_t le_read_u8(const uint8_t *bytes) {
    return bytes[0];
}

int32_t le_read_i32(const uint8_t *bytes) {
    return static_cast<int32_t>(read_u32(bytes));
}

float le_read_f32(const uint8_t *bytes) {
    const uint32_t bits = read_u32(bytes);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
