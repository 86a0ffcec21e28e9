// Sound engine on SDL2_mixer: SDL's audio output, the tune decoded by its reader as it plays.
#include "audio/sound_engine.h"

#include "audio/sound_system.h"
#include "audio/tune_reader.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdio>

struct SoundEngine {
    // The tune that plays. Only the audio thread touches it once it plays, until the engine closes.
    TuneReader* tune = nullptr;
};

SoundEngine* soundEngine = nullptr;
bool soundEngineWanted = true;

namespace {

SoundEngine openedEngine;

void discardSdlLog(void*, int, SDL_LogPriority, const char*) {}

// The engine must exist before the glyph table of the text unit is constructed, whatever order
// the linker lays the units out in. GCC runs every initialiser with a priority before all
// initialisers without one, in the order of their priorities; 101, the earliest that programs may
// use, is left to whoever decides whether sound is wanted.
__attribute__((constructor(102))) void openSoundEngine()
{
    if (!soundEngineWanted) return;
    // The sound never writes to the console: SDL's own log (its disk driver announces itself at
    // "critical") goes nowhere, and so do the system sound library's complaints.
    SDL_LogSetOutputFunction(discardSdlLog, nullptr);
    quietSoundSystem();
    // SDL would otherwise catch SIGINT and SIGTERM and turn them into quit events that nobody
    // reads, so Ctrl+C or a kill could no longer stop the show.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_AUDIO) != 0) return;
    // Exactly this format reaches the music hook (SDL converts for the device): the reader's
    // samples as they are. A large buffer, so a busy frame does not starve the audio thread.
    if (Mix_OpenAudioDevice(tuneRate, AUDIO_S16SYS, 2, 2048, nullptr, 0) != 0) {
        // No output: SDL's audio may still run a thread of its own (ALSA's device watch).
        SDL_Quit();
        return;
    }
    soundEngine = &openedEngine;
}

// Runs on the audio thread: decodes just as much as the device asks for. SDL_mixer hands the
// stream over silent, so after the tune's end, or where its data cannot be decoded any further,
// the stream stays silent.
void playTune(void* data, Uint8* stream, int length)
{
    auto* engine = static_cast<SoundEngine*>(data);
    readTune(*engine->tune, reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / 4);
}

}  // namespace

void play2D(SoundEngine* engine, const char* fileName)
{
    // Once a tune plays, the audio thread owns its reader; a second one is not taken on.
    if (!engine || engine->tune) return;
    // The reader reads and decodes only the file's head now, and the audio thread the rest as it
    // plays, so the call returns at once instead of decoding ninety seconds first.
    TuneReaderHandle tune = openTune(std::fopen(fileName, "rb"));
    if (!tune) return;
    engine->tune = tune.release();
    Mix_HookMusic(playTune, engine);
}

void closeSoundEngine()
{
    if (!soundEngine) return;
    // Closing the device waits for the audio thread to end, so the decoder is free to go after it.
    Mix_CloseAudio();
    SDL_Quit();
    if (soundEngine->tune) TuneReaderClose{}(soundEngine->tune);
    *soundEngine = {};
    soundEngine = nullptr;
}
