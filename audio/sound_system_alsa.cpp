// Linux: the ALSA library complains on standard error while it looks for a sound card that is not
// there, or when an underrun makes it recover.
#include "audio/sound_system.h"

#include <alsa/asoundlib.h>

namespace {

void discardAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void quietSoundSystem()
{
    snd_lib_error_set_handler(discardAlsaError);
}
