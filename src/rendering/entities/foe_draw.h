// Foes drawn: the kinds' meshes and the textures of their trails and flashes.
#pragma once

struct foe;
struct mesh;
struct vec3;

// Loads the eight meshes and the trail and flash textures, and hands the
// trails' texture handles to the foes' records (start-up).
void foes_load();
void foes_free();
// The foe's mesh at its place and turn, its colour mixed towards mix_color.
void foe_draw_model(const foe *f, const vec3 *mix_color, float mix_factor);
// The model rising from cyan over the foe's first ticks, then plain.
void foe_draw_appearing(foe *f);
// The model of a foe kind.
const mesh *foe_mesh(int type);
// Texture handle of the flash a bomber draws as it drops a bomb.
int foe_bomb_flash_texture();
