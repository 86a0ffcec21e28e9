// What the sound engine does differently on each system: keeping the system's own sound library
// quiet. One file per system is built (sound_system_alsa.cpp, sound_system_windows.cpp).
#pragma once

// The system's sound library writes nothing to the console, whatever it finds or misses.
void quietSoundSystem();
