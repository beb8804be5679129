// Audio is silent until the OpenAL back end lands: every call returns at once,
// as it does when sound is switched off.
#include "audio/audio.h"

void audio_init() {}
void audio_shutdown() {}
void sound_play(int) {}
void music_start() {}
void music_stop() {}
void music_fade_out() {}
void music_update() {}
