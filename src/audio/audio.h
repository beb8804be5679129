// Sound effects and streamed music.
#pragma once

void audio_init();
void audio_shutdown();
// Plays effect id (0 to 8) from its start.
void sound_play(int id);
void music_start();
void music_stop();
void music_fade_out();
// Once per tick: advances a fade and refills the music stream.
void music_update();
