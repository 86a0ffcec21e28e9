// The page's sound engine: the tune plays through the browser's audio (web/shell.html), started at
// the show's start, which is the visitor's first click or key, as browsers only let sound start so.
#include "audio/sound_engine.h"

#include <emscripten.h>

struct SoundEngine {};

namespace {

SoundEngine pageAudio;

}  // namespace

SoundEngine* soundEngine = &pageAudio;

void play2D(SoundEngine* engine, const char* fileName)
{
    if (!engine) return;
    EM_ASM({ demoPage.playTune(UTF8ToString($0)); }, fileName);
}
