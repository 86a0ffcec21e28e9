// The show's sound engine: made before the entry point runs, plays a music file once in the background.
#pragma once

struct SoundEngine;

// Null when no audio output could be opened; the show then runs silently.
extern SoundEngine* soundEngine;

// Starts the file playing once and returns at once. Does nothing for a null engine or a file
// that cannot be decoded. Prints nothing.
void play2D(SoundEngine* engine, const char* fileName);
