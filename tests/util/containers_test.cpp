/*
 * Checks the linked list and the hash table through exact results: element order, counts, lookups
 * and the number of dispose calls. Small integers stand in for data pointers in the list and
 * pointer-key tests, so nothing needs allocating and order can be compared by value. The tests
 * that count disposals share one counter, which they zero just before tearing a container down.
 */
#include "util/hash_table.h"
#include "util/list.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<intptr_t> contents(const list *l) {
    std::vector<intptr_t> out;
    for (list_node *n = l->head; n; n = n->next)
        out.push_back(reinterpret_cast<intptr_t>(n->data));
    return out;
}

// The result is only stored and compared, never dereferenced. Zero typically becomes a null
// pointer, which the list must still hold as an ordinary element.
void *as_data(intptr_t value) { return reinterpret_cast<void *>(value); }

int disposed;
void count_dispose(void *) { disposed++; }

} // namespace

TEST(List, AppendOnEmptyListSetsHeadAndTail) {
    list *l = list_new();
    EXPECT_EQ(l->head, nullptr);
    // tail_link is the address of the pointer the next append fills: head while the list is empty,
    // then the last node's next.
    EXPECT_EQ(l->tail_link, &l->head);
    list_append(l, as_data(1));
    ASSERT_NE(l->head, nullptr);
    EXPECT_EQ(l->tail_link, &l->head->next);
    EXPECT_EQ(l->count, 1);
    list_free(l, nullptr);
}

TEST(List, PrependOnEmptyThenAppendKeepsOrder) {
    list *l = list_new();
    // Prepending to an empty list must also move tail_link to the new node; otherwise the append
    // of 2 would overwrite head and lose 1.
    list_prepend(l, as_data(1));
    list_append(l, as_data(2));
    list_prepend(l, as_data(0));
    list_append(l, as_data(3));
    EXPECT_EQ(contents(l), (std::vector<intptr_t>{0, 1, 2, 3}));
    EXPECT_EQ(l->count, 4);
    EXPECT_EQ(list_nth(l, 2), as_data(2));
    // The valid indexes are 0 to 3, so 4 and -1 both give null.
    EXPECT_EQ(list_nth(l, l->count), nullptr);
    EXPECT_EQ(list_nth(l, -1), nullptr);
    disposed = 0;
    list_free(l, count_dispose);
    EXPECT_EQ(disposed, 4);
}

TEST(HashTable, StringHash) {
    // Each step multiplies the hash by 16 and adds the byte: 97 * 16 + 98 = 1650.
    EXPECT_EQ(string_hash("ab"), 1650u);
    EXPECT_EQ(string_hash(""), 0u);
    // Bytes are taken as unsigned and the sum wraps modulo 2^32.
    EXPECT_EQ(string_hash("\xff"), 255u);
    // nine bytes of 1: 0x111111111 truncated to 32 bits
    EXPECT_EQ(string_hash("\x01\x01\x01\x01\x01\x01\x01\x01\x01"), 0x11111111u);
}

TEST(HashTable, LaterInsertShadowsAndBothStay) {
    hash_table *t = string_table_new();
    EXPECT_EQ(t->num_buckets, 331);
    int one = 1, two = 2;
    string_table_insert(t, "x", &one);
    string_table_insert(t, "x", &two);
    EXPECT_EQ(string_table_lookup(t, "x"), &two);
    EXPECT_EQ(string_table_lookup(t, "y"), nullptr);
    EXPECT_EQ(hash_table_count(t), 2);
    disposed = 0;
    // The values are stack variables, which works because count_dispose counts without freeing.
    string_table_destroy(t, count_dispose);
    EXPECT_EQ(disposed, 2);
}

TEST(HashTable, KeysAreCopiedAndComparedByContent) {
    hash_table *t = string_table_new();
    std::string name = "brute";
    int value = 5;
    string_table_insert(t, name.c_str(), &value);
    // The caller's buffer now reads "frute". A table that kept the pointer instead of a copy would
    // miss "brute" below.
    name[0] = 'f';
    EXPECT_EQ(string_table_lookup(t, "brute"), &value);
    EXPECT_EQ(string_table_lookup(t, name.c_str()), nullptr);
    string_table_destroy(t, nullptr);
}

TEST(HashTable, ForEachVisitsBucketsInOrderMostRecentFirst) {
    hash_table *t = hash_table_new(4, pointer_hash, pointer_equal);
    // Buckets 0 to 3, the last one included: 4 | 5, 1 | 2 | 3, 7, 0xFFFFFFFF
    // (whose hash, taken as unsigned, leaves remainder 3).
    const intptr_t top = 0xFFFFFFFF;
    // Insertion order decides the order within a chain: 1 goes in after 5 and is visited first,
    // and bucket 3 receives 3, top, 7 and yields 7, top, 3.
    for (intptr_t key : {intptr_t{5}, intptr_t{2}, intptr_t{1}, intptr_t{3}, top, intptr_t{7}, intptr_t{4}})
        hash_table_insert(t, as_data(key), as_data(key * 10));
    std::vector<intptr_t> seen;
    hash_table_for_each(
        t,
        [](const void *key, void *, void *user) {
            // A lambda without captures converts to a plain function pointer, so the output vector
            // travels through user.
            static_cast<std::vector<intptr_t> *>(user)->push_back(reinterpret_cast<intptr_t>(key));
        },
        &seen);
    EXPECT_EQ(seen, (std::vector<intptr_t>{4, 1, 5, 2, 7, top, 3}));
    EXPECT_EQ(hash_table_count(t), 7);
    EXPECT_EQ(hash_table_lookup(t, as_data(5)), as_data(50));
    EXPECT_EQ(hash_table_lookup(t, as_data(3)), as_data(30)); // the far end of the last chain
    EXPECT_EQ(hash_table_lookup(t, as_data(top)), as_data(top * 10));
    // 9 leaves remainder 1, so the search passes 1 and 5 before giving up.
    EXPECT_EQ(hash_table_lookup(t, as_data(9)), nullptr);
    EXPECT_EQ(hash_table_lookup(t, as_data(11)), nullptr); // an absent key of the last bucket
    disposed = 0;
    hash_table_destroy(t, nullptr, count_dispose);
    EXPECT_EQ(disposed, 7);
}
