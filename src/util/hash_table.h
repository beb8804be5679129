// A chained hash table of untyped keys and values with caller-supplied hash
// and equality, and the string-keyed variant the loaders use. A later insert
// of an equal key shadows the earlier one, which stays in the table.
#pragma once

#include <cstdint>

using hash_fn = uint32_t (*)(const void *key);
using equal_fn = int (*)(const void *a, const void *b);

struct hash_node {
    const void *key;
    void *value;
    hash_node *next;
};

struct hash_table {
    int num_buckets;
    hash_node **buckets;
    hash_fn hash;
    equal_fn equal;
};

hash_table *hash_table_new(int num_buckets, hash_fn hash, equal_fn equal);
void hash_table_insert(hash_table *table, const void *key, void *value);
// The value of the most recent insert whose key is the same pointer or equal; null if none.
void *hash_table_lookup(const hash_table *table, const void *key);
// Visits every node, bucket by bucket from 0, each chain most recent first.
void hash_table_for_each(const hash_table *table,
                         void (*fn)(const void *key, void *value, void *user), void *user);
int hash_table_count(const hash_table *table);
// Disposers may be null.
void hash_table_destroy(hash_table *table, void (*dispose_key)(void *),
                        void (*dispose_value)(void *));

// For tables keyed by addresses or packed integers.
uint32_t pointer_hash(const void *key);
int pointer_equal(const void *a, const void *b);

constexpr int STRING_TABLE_BUCKETS = 331;

uint32_t string_hash(const void *s);
hash_table *string_table_new();
// Inserts a private copy of name as the key.
void string_table_insert(hash_table *table, const char *name, void *value);
void *string_table_lookup(const hash_table *table, const char *name);
void string_table_destroy(hash_table *table, void (*dispose_value)(void *));
