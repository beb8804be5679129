// FNV-1a over bytes.
#include "util/fnv.h"

namespace {

constexpr uint64_t FNV_PRIME = 1099511628211ull;

} // namespace

uint64_t fnv1a(const void *data, size_t size, uint64_t hash) {
    const auto *bytes = static_cast<const uint8_t *>(data);
    // Passing an earlier result as hash continues it, so hashing pieces in order equals hashing
    // them joined.
    for (size_t i = 0; i < size; i++)
        hash = (hash ^ bytes[i]) * FNV_PRIME;
    return hash;
}
