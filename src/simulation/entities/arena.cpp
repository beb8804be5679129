// Arena walls: the one wall test every moving thing uses. The border
// textures and the drawing of the arena are in arena_draw.cpp.
#include "simulation/entities/arena.h"

#include "simulation/game/in_game.h"
#include "simulation/game/levels.h"

void arena_reset() {}

int arena_collide(const vec2 *point, float radius, vec2 *normal) {
    return arena_collide_with(current_arena, point, radius, normal);
}

int arena_collide_with(const arena *a, const vec2 *point, float radius, vec2 *normal) {
    const int n = a->num_verts;
    for (int i = 0; i < n; i++) {
        const vec2 v = a->verts[i];
        const vec2 w = a->verts[(i + 1) % n];
        vec2 edge_normal = {w.y - v.y, -(w.x - v.x)};
        const float length = vec2_length(&edge_normal);
        if (length != 0.f)
            edge_normal = vec2_scale(edge_normal, 1.f / length);
        // The edge's line moved inwards by the radius.
        const vec2 inner = vec2_sub(v, vec2_scale(edge_normal, radius));
        if (vec2_dot(edge_normal, vec2_sub(*point, inner)) > 0.f) {
            *normal = edge_normal;
            return 1;
        }
    }
    return 0;
}
