// Little-endian fields for the state dump: written and read one at a time,
// whatever the byte order of the machine.
#pragma once

#include <cstdint>
#include <cstdio>

void bytes_write_f32(FILE *file, float value);
float bytes_read_f32(const uint8_t *buffer);
