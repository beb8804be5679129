// Singly linked list with a tail link for constant-time append.
#include "util/list.h"

list *list_new() {
    list *l = new list;
    l->head = nullptr;
    // In an empty list the tail link points at head itself, so the first append fills head without
    // a special case.
    l->tail_link = &l->head;
    l->count = 0;
    return l;
}

void list_append(list *l, void *data) {
    list_node *node = new list_node{nullptr, data};
    *l->tail_link = node;
    l->tail_link = &node->next;
    l->count++;
}

void list_prepend(list *l, void *data) {
    list_node *node = new list_node{l->head, data};
    // An empty list's tail link still points at head. It must move to the new node's next, or the
    // following append would overwrite head and lose this node.
    if (!l->head)
        l->tail_link = &node->next;
    l->head = node;
    l->count++;
}

void *list_nth(const list *l, int index) {
    if (index < 0)
        return nullptr;
    for (list_node *node = l->head; node; node = node->next)
        if (index-- == 0)
            return node->data;
    return nullptr;
}

void list_free(list *l, void (*dispose)(void *)) {
    list_node *node = l->head;
    while (node) {
        // Read before the node is deleted, since its next field is gone afterwards.
        list_node *next = node->next;
        if (dispose)
            dispose(node->data);
        delete node;
        node = next;
    }
    delete l;
}
