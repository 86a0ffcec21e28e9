// Sound engine on SDL2_mixer.
#include "audio/sound_engine.h"

SoundEngine* soundEngine = nullptr;

void play2D(SoundEngine*, const char*) {}
