// The show's sound engine: opened before the entry point runs, plays a music file once.
#pragma once

struct SoundEngine;

// Opened by static initialisation, before the program's other globals are constructed, on the
// default audio output at 44.1 kHz, 16-bit stereo. Null when no audio output could be opened; the
// show then runs silently. Lives until closeSoundEngine.
extern SoundEngine* soundEngine;

// Read by that static initialisation, which runs just after the earliest initialisers a program
// may have: one of those may clear it (a command line that asks for silence), and then no audio
// output is opened at all and soundEngine stays null.
extern bool soundEngineWanted;

// Starts the file playing once, not looped, and returns at once while it goes on sounding. Does
// nothing for a null engine, a file that cannot be opened or decoded, or once a file plays: the
// show has one tune. Prints nothing; data that turns out damaged in mid-play ends in silence.
void play2D(SoundEngine* engine, const char* fileName);

// Closes the audio output, which ends its thread, and frees the tune; soundEngine is null after it.
// The entry point calls it last: an audio thread still mixing while the process exits would race
// with the libraries' clean-up at exit (and with the leak checker's, which stops every thread).
void closeSoundEngine();
