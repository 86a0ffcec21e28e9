// Sound engine on SDL2_mixer: SDL's audio output, the tune decoded by libmpg123 as it plays.
#include "audio/sound_engine.h"

#include "audio/sound_system.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <mpg123.h>

namespace {

constexpr int outputRate = 44100;

}  // namespace

struct SoundEngine {
    // The tune that plays. Only the audio thread touches it once it plays, until the engine closes.
    mpg123_handle* tune = nullptr;
    bool tuneEnded = false;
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
    // Exactly this format reaches the music hook (SDL converts for the device), so the decoder
    // can be told it once. A large buffer, so a busy frame does not starve the audio thread.
    if (Mix_OpenAudioDevice(outputRate, AUDIO_S16SYS, 2, 2048, nullptr, 0) != 0) {
        // No output: SDL's audio may still run a thread of its own (ALSA's device watch).
        SDL_Quit();
        return;
    }
    soundEngine = &openedEngine;
}

// Runs on the audio thread: decodes just as much as the device asks for. After the tune's end,
// or where its data cannot be decoded any further, the stream stays silent.
void playTune(void* data, Uint8* stream, int length)
{
    auto* engine = static_cast<SoundEngine*>(data);
    const auto wanted = static_cast<std::size_t>(length);
    std::size_t filled = 0;
    while (filled < wanted && !engine->tuneEnded) {
        std::size_t decoded = 0;
        int result = mpg123_read(engine->tune, stream + filled, wanted - filled, &decoded);
        filled += decoded;
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
            engine->tuneEnded = true;
        else if (result == MPG123_OK && decoded == 0)
            break;
    }
}

}  // namespace

void play2D(SoundEngine* engine, const char* fileName)
{
    // Once a tune plays, the audio thread owns its decoder; a second one is not taken on.
    if (!engine || engine->tune) return;
    mpg123_handle* tune = mpg123_new(nullptr, nullptr);
    if (!tune) return;
    // SDL_mixer would decode MP3 with this same library but leaves it talkative: a damaged file
    // makes it write notes to standard error, even from the audio thread in mid-play.
    mpg123_param(tune, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(tune);
    mpg123_format(tune, outputRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    // Opening reads only the file's head up to the first frame, and the audio thread decodes the
    // rest as it plays, so the call returns at once instead of decoding ninety seconds first.
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_open(tune, fileName) != MPG123_OK ||
        mpg123_getformat(tune, &rate, &channels, &encoding) != MPG123_OK) {
        mpg123_delete(tune);
        return;
    }
    engine->tune = tune;
    Mix_HookMusic(playTune, engine);
}

void closeSoundEngine()
{
    if (!soundEngine) return;
    // Closing the device waits for the audio thread to end, so the decoder is free to go after it.
    Mix_CloseAudio();
    SDL_Quit();
    if (soundEngine->tune) mpg123_delete(soundEngine->tune);
    *soundEngine = {};
    soundEngine = nullptr;
}
