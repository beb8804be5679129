// FNV-1a, 64 bits: a quick hash of bytes for checksums and digests that only
// need to tell one content from another, not to resist anyone.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint64_t FNV_OFFSET = 14695981039346656037ull;

// Continues hash over size bytes of data.
uint64_t fnv1a(const void *data, size_t size, uint64_t hash = FNV_OFFSET);
