// MP3 encoding of rendered stereo samples with LAME.
#include "assets/tune/mp3_encoder.h"

#include "assets/tune/voices.h"

#include <lame/lame.h>

#include <algorithm>
#include <stdexcept>

std::vector<unsigned char> encodeMp3(std::span<const std::int16_t> stereoSamples)
{
    lame_global_flags* lame = lame_init();
    if (!lame) throw std::runtime_error("LAME cannot start");
    lame_set_in_samplerate(lame, sampleRate);
    lame_set_out_samplerate(lame, sampleRate);
    lame_set_num_channels(lame, 2);
    lame_set_mode(lame, JOINT_STEREO);
    lame_set_brate(lame, 192);
    lame_set_quality(lame, 5);
    // The info frame carries the encoder's delay and padding, so decoders trim them and the tune
    // plays exactly as long as it was rendered.
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        throw std::runtime_error("LAME rejects the encoding settings");
    }

    constexpr std::size_t blockFrames = 8192;
    std::vector<unsigned char> mp3;
    std::vector<unsigned char> block(blockFrames * 5 / 4 + 7200);
    std::vector<short> input(blockFrames * 2);
    const std::size_t frames = stereoSamples.size() / 2;
    for (std::size_t first = 0; first < frames; first += blockFrames) {
        const std::size_t count = std::min(blockFrames, frames - first);
        // LAME takes a non-const buffer, though it only reads it.
        std::copy_n(stereoSamples.begin() + static_cast<std::ptrdiff_t>(2 * first), 2 * count,
                    input.begin());
        int written = lame_encode_buffer_interleaved(lame, input.data(), static_cast<int>(count),
                                                     block.data(), static_cast<int>(block.size()));
        if (written < 0) {
            lame_close(lame);
            throw std::runtime_error("LAME failed to encode");
        }
        mp3.insert(mp3.end(), block.begin(), block.begin() + written);
    }
    int written = lame_encode_flush(lame, block.data(), static_cast<int>(block.size()));
    if (written > 0) mp3.insert(mp3.end(), block.begin(), block.begin() + written);

    // The first frame was held free for the info frame, which is known only now.
    std::size_t tagSize = lame_get_lametag_frame(lame, block.data(), block.size());
    lame_close(lame);
    if (tagSize > 0 && tagSize <= mp3.size()) std::copy_n(block.begin(), tagSize, mp3.begin());
    return mp3;
}
