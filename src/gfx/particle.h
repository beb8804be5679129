// The particle pool: exhausts, bursts and trails.
#pragma once

void particles_init();
void particles_clear();
void particles_update();
void particles_draw();
