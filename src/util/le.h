// Little-endian byte order for the state dump: every section writes its
// fields one by one in this order, whatever the machine's own order, and
// reads them back from a byte buffer.
#pragma once

#include <cstdint>
#include <cstdio>

void le_write_u8(FILE *file, uint8_t value);
void le_write_i32(FILE *file, int32_t value);
void le_write_f32(FILE *file, float value); // 32-bit IEEE

uint8_t le_read_u8(const uint8_t *bytes);
int32_t le_read_i32(const uint8_t *bytes);
float le_read_f32(const uint8_t *bytes);
