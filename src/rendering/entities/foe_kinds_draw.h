// The eight kinds of foe drawn, each its own way, and the pass that draws
// every foe.
#pragma once

struct foe;

// Every active foe in slot order, each as its kind draws (ducks with
// foe_draw_appearing), with lighting and depth testing.
void foes_draw();
// The kinds' own drawing; ducks draw with foe_draw_appearing.
void foe_kinds_draw_jarhead(foe *f);
void foe_kinds_draw_bomber(foe *f);
void foe_kinds_draw_brute(foe *f);
void foe_kinds_draw_evolved_duck(foe *f);
void foe_kinds_draw_ninja(foe *f);
