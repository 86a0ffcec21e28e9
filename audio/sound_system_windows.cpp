// Windows: the system's sound interfaces write nothing to the console.
#include "audio/sound_system.h"

void quietSoundSystem() {}
