// Particles drawn: one additive pass of glowing quads on the arena plane.
#pragma once

// Builds the texture and the colour ramps (start-up).
void particles_init();
// Every particle in one additive pass on the plane z = 0.
void particles_draw();
