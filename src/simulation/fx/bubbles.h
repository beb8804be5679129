// Bubbles rising through the backdrop: twenty spheres that drift upwards
// around the backdrop's centre, wobbling through their frames, and start
// again low down once they leave the sphere they live in.
#pragma once

#include "util/vec.h"

constexpr int NUM_BUBBLES = 20;
constexpr int BUBBLE_FRAMES = 20;             // precomputed wobble frames, one per tick
constexpr float BUBBLE_SPHERE_RADIUS = 22.5f; // world units around the backdrop's centre

struct bubble {
    vec3 pos;    // relative to the backdrop's centre
    int frame;   // 0 .. BUBBLE_FRAMES - 1
    float speed; // rise per tick along +Y
};

// Places every bubble. Start-up.
void bubbles_init();
void bubbles_update();
// Places a bubble again at random on the lower half of its sphere.
void bubble_respawn(bubble *b);
// The bubbles in slot order.
bubble *bubbles_slot(int index);
