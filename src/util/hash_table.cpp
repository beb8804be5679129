// Chained hash tables and the string table built on them.
#include "util/hash_table.h"

#include <cstring>

namespace {

// Returns the address of the bucket's head pointer rather than the head, so an insert can replace
// it in place. num_buckets must be at least 1, as the remainder by 0 is undefined.
hash_node **chain_of(const hash_table *table, const void *key) {
    return &table->buckets[table->hash(key) % static_cast<uint32_t>(table->num_buckets)];
}

// Turns strcmp's 0 for a match into the nonzero result that equal_fn gives for equal keys.
int string_equal(const void *a, const void *b) {
    return std::strcmp(static_cast<const char *>(a), static_cast<const char *>(b)) == 0;
}

void count_node(const void *, void *, void *user) { ++*static_cast<int *>(user); }

void free_key_copy(void *key) { delete[] static_cast<char *>(key); }

} // namespace

hash_table *hash_table_new(int num_buckets, hash_fn hash, equal_fn equal) {
    hash_table *table = new hash_table;
    table->num_buckets = num_buckets;
    // The trailing () zeroes the array, so every chain starts out empty and ends in null.
    table->buckets = new hash_node *[num_buckets]();
    table->hash = hash;
    table->equal = equal;
    return table;
}

void hash_table_insert(hash_table *table, const void *key, void *value) {
    hash_node **chain = chain_of(table, key);
    *chain = new hash_node{key, value, *chain};
}

void *hash_table_lookup(const hash_table *table, const void *key) {
    for (hash_node *node = *chain_of(table, key); node; node = node->next)
        if (node->key == key || table->equal(key, node->key))
            return node->value;
    return nullptr;
}

void hash_table_for_each(const hash_table *table,
                         void (*fn)(const void *key, void *value, void *user), void *user) {
    for (int i = 0; i < table->num_buckets; i++)
        for (hash_node *node = table->buckets[i]; node; node = node->next)
            fn(node->key, node->value, user);
}

int hash_table_count(const hash_table *table) {
    int count = 0;
    // Counts nodes, not distinct keys: a shadowed entry is counted too.
    hash_table_for_each(table, count_node, &count);
    return count;
}

void hash_table_destroy(hash_table *table, void (*dispose_key)(void *),
                        void (*dispose_value)(void *)) {
    // Shadowed entries are disposed like the others, so a value pointer inserted twice reaches
    // dispose_value twice.
    for (int i = 0; i < table->num_buckets; i++) {
        hash_node *node = table->buckets[i];
        while (node) {
            hash_node *next = node->next;
            if (dispose_key)
                dispose_key(const_cast<void *>(node->key));
            if (dispose_value)
                dispose_value(node->value);
            delete node;
            node = next;
        }
    }
    delete[] table->buckets;
    delete table;
}

uint32_t pointer_hash(const void *key) {
    // Where pointers have 64 bits the cast keeps the low 32. Keys that differ only above them
    // share a chain, and pointer_equal still tells them apart.
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key));
}

int pointer_equal(const void *a, const void *b) { return a == b; }

uint32_t string_hash(const void *s) {
    // Each step multiplies by 16 and adds a byte, wrapping modulo 2^32: "ab" gives 97 * 16 + 98 =
    // 1650, which falls in bucket 1650 % 331 = 326. Reading unsigned bytes keeps the result the
    // same whether char is signed or not.
    uint32_t h = 0;
    for (const unsigned char *c = static_cast<const unsigned char *>(s); *c; c++)
        h = h * 16 + *c;
    return h;
}

hash_table *string_table_new() {
    return hash_table_new(STRING_TABLE_BUCKETS, string_hash, string_equal);
}

void string_table_insert(hash_table *table, const char *name, void *value) {
    // The extra byte is the terminating zero, which string_hash and strcmp need to find the end of
    // the key.
    const size_t size = std::strlen(name) + 1;
    char *copy = new char[size];
    std::memcpy(copy, name, size);
    hash_table_insert(table, copy, value);
}

void *string_table_lookup(const hash_table *table, const char *name) {
    return hash_table_lookup(table, name);
}

void string_table_destroy(hash_table *table, void (*dispose_value)(void *)) {
    // free_key_copy matches the new char[] in string_table_insert, so every key in the table must
    // have come through that function.
    hash_table_destroy(table, free_key_copy, dispose_value);
}
