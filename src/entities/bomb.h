// Bombs dropped by bombers.
#pragma once

void bombs_load();
void bombs_reset();
void bombs_update();
void bombs_draw();
