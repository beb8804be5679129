// Arenas drawn: the textured border of the walls, the outline and the floor.
#pragma once

struct arena;

// Loads the four border textures in style order.
void arena_load();
// The strip along every wall, alpha-faded, in one of the four styles.
void arena_draw_border(const arena *a, float alpha, int style);
// The polygon's outline as a line loop, in the current OpenGL state (the get-ready flash).
void arena_draw_outline(const arena *a);
// The polygon as one triangle fan, in the current OpenGL state.
void arena_draw_fill(const arena *a);
