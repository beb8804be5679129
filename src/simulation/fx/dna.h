// The twist of the DNA tube around the backdrop's sphere: the one thing about
// the tube that moves with the ticks. Its shape is built by dna_draw.
#pragma once

// One tick: the twist advances.
void dna_update();
// The twist, in radians; it grows for ever and is never reset.
float dna_phase();
// Sets the twist: the drawing between ticks turns it to the moment of its
// frame, and back.
void dna_set_phase(float twist);
