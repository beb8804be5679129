// A singly linked list of untyped pointers with constant-time append. It does
// not own its data unless list_free is given a disposer. Callers walk it
// through the node fields.
#pragma once

struct list_node {
    list_node *next;
    void *data;
};

struct list {
    list_node *head;
    list_node **tail_link; // where the next appended node goes
    int count;
};

list *list_new();
void list_append(list *l, void *data);
void list_prepend(list *l, void *data);
// The data of node number index counted from 0, or null past the end.
void *list_nth(const list *l, int index);
// Calls dispose(data) on every node when a disposer is given, then frees the list.
void list_free(list *l, void (*dispose)(void *));
