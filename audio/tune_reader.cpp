// The tune's reader on dr_mp3, compiled in here with every function private to this unit: the
// release's SDL2_mixer carries its own copy, which must not clash with ours at link time.
#include "audio/tune_reader.h"

#define DR_MP3_IMPLEMENTATION
#define DR_MP3_NO_STDIO
#define DRMP3_API static
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include "audio/dr_libs/dr_mp3.h"
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Every MP3 decoder's output lags its input by this many samples (the synthesis filter bank);
// an encoder's tag counts its delay and padding without it.
constexpr std::uint64_t decoderDelay = 529;
// libmpg123's default: past this many bytes of damage between two frames the tune ends.
constexpr std::size_t resyncLimit = 1024;
// The file is read into a window of this size whenever less than half of it is left to decode:
// far more than the largest frame, as the decoder wants a few frames ahead to find its way.
constexpr std::size_t windowSize = 64 * 1024;

}  // namespace

struct TuneReader {
    std::FILE* file = nullptr;
    bool fileEnded = false;
    std::vector<std::uint8_t> bytes;  // the window of the file
    std::size_t position = 0;         // of the next frame to decode, in the window
    drmp3dec decoder{};
    std::int16_t frame[DRMP3_MAX_SAMPLES_PER_FRAME]{};
    int channels = 2;           // of the decoded frame
    std::size_t frameUsed = 0;  // sample pairs of the decoded frame already handed out
    std::size_t frameEnd = 0;   // and where its part of the tune ends
    std::uint64_t decoded = 0;  // sample pairs decoded so far, after the tag frame
    // The part of the decoded samples that is the tune: [begin, end), or from begin on when end is
    // 0 (no tag, or one that does not count the frames).
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    bool ended = false;
};

void TuneReaderClose::operator()(TuneReader* reader) const
{
    if (reader->file) std::fclose(reader->file);
    delete reader;
}

namespace {

std::uint32_t bigEndian32(const std::uint8_t* at)
{
    return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 | at[3];
}

// The first frame of an encoder's file may be a tag ("Info", or "Xing" for variable bit rates)
// in place of sound: the number of frames, and in LAME's extension the samples of silence the
// encoder put before and after the sound. Read the way libmpg123 reads it, which is how the tune
// has always sounded. Returns false when the frame is sound.
bool readEncoderTag(TuneReader& reader, const std::uint8_t* frame, std::size_t frameSize)
{
    if (frameSize < 4 || (frame[1] & 0x06) != 0x02) return false;  // layer III only
    const std::uint8_t* data = frame + 4;
    const std::size_t size = frameSize - 4;
    const bool mpeg1 = (frame[1] & 0x08) != 0;
    const bool mono = (frame[3] & 0xc0) == 0xc0;
    std::size_t at = mono ? (mpeg1 ? 17 : 9) : (mpeg1 ? 32 : 17);  // past the side information
    if (size < at + 8) return false;
    for (std::size_t i = 2; i < at; ++i)
        if (data[i] != 0) return false;
    if (std::memcmp(data + at, "Info", 4) != 0 && std::memcmp(data + at, "Xing", 4) != 0) return false;
    const std::uint32_t flags = bigEndian32(data + at + 4);
    at += 8;

    std::uint64_t frames = 0;
    if (flags & 1) {
        if (size < at + 4) return true;
        frames = bigEndian32(data + at);
        at += 4;
    }
    const std::uint64_t samplesPerFrame = static_cast<std::uint64_t>(drmp3_hdr_frame_samples(frame));
    if (frames > 0) {
        reader.begin = decoderDelay;
        reader.end = frames * samplesPerFrame + decoderDelay;
    }
    for (const std::uint32_t field : {2u, 4u, 8u}) {  // byte count, table of contents, quality
        const std::size_t length = field == 4 ? 100 : 4;
        if (!(flags & field)) continue;
        if (size < at + length) return true;
        at += length;
    }
    // LAME's extension: a version string, then the delay and padding 21 bytes in, 12 bits each.
    if (size < at + 24 || data[at] == 0) return true;
    const std::uint64_t delay = std::uint64_t{data[at + 21]} << 4 | data[at + 22] >> 4;
    const std::uint64_t padding = (std::uint64_t{data[at + 22]} & 0x0f) << 8 | data[at + 23];
    if (frames > 0) {
        reader.begin = delay + decoderDelay;
        reader.end = frames * samplesPerFrame + decoderDelay > padding
                         ? frames * samplesPerFrame + decoderDelay - padding
                         : 0;
        if (reader.end == 0) reader.ended = true;
    } else {
        reader.begin = reader.end = 0;
    }
    return true;
}

// The size of the frame that the header opens.
std::size_t frameBytes(const drmp3dec& decoder, const std::uint8_t* header)
{
    return static_cast<std::size_t>(drmp3_hdr_frame_bytes(header, decoder.free_format_bytes) +
                                    drmp3_hdr_padding(header));
}

void fillWindow(TuneReader& reader)
{
    if (reader.fileEnded || reader.bytes.size() - reader.position >= windowSize / 2) return;
    const auto decoded = static_cast<std::ptrdiff_t>(reader.position);
    reader.bytes.erase(reader.bytes.begin(), reader.bytes.begin() + decoded);
    reader.position = 0;
    const std::size_t kept = reader.bytes.size();
    reader.bytes.resize(windowSize);
    const std::size_t got = std::fread(reader.bytes.data() + kept, 1, windowSize - kept, reader.file);
    reader.bytes.resize(kept + got);
    if (got < windowSize - kept) reader.fileEnded = true;
}

// Decodes the next frame at tuneRate. Returns its sample pairs (0 at the data's end) and where the
// frame starts. As libmpg123 does, it trusts a frame whose header follows on from the last one
// whatever comes after it, plays a frame whose sound refers to data that was lost as silence, and
// gives up where more than resyncLimit bytes lie between one frame and the next.
std::size_t decodeFrame(TuneReader& reader, std::size_t& frameStart, std::size_t& frameSize)
{
    std::size_t skipped = 0;
    for (;;) {
        fillWindow(reader);
        if (reader.position == reader.bytes.size()) break;
        const std::uint8_t* at = reader.bytes.data() + reader.position;
        const std::size_t left = reader.bytes.size() - reader.position;
        std::size_t offered = left;
        if (left > 4 && reader.decoder.header[0] == 0xff && drmp3_hdr_compare(reader.decoder.header, at)) {
            const std::size_t size = frameBytes(reader.decoder, at);
            if (size > 4 && size <= left) offered = size;
        }
        drmp3dec_frame_info info{};
        int pairs =
            drmp3dec_decode_frame(&reader.decoder, at, static_cast<int>(offered), reader.frame, &info);
        if (info.frame_bytes <= 0) break;
        const auto consumed = static_cast<std::size_t>(info.frame_bytes);
        reader.position += consumed;
        if (info.hz == 0) {  // no frame in what was offered
            skipped += consumed;
        } else {
            // The decoder keeps the frame's header, unless the frame's side information was
            // unusable: then its start is not known, and nothing before it counts as skipped.
            const std::uint8_t* header = reader.decoder.header;
            frameSize = header[0] == 0xff ? std::min(frameBytes(reader.decoder, header), consumed) : consumed;
            frameStart = reader.position - frameSize;
            skipped += consumed - frameSize;
        }
        if (reader.decoded > 0 && skipped > resyncLimit) break;
        if (info.hz != tuneRate) continue;
        if (pairs == 0) {
            // At 44.1 kHz (MPEG-1) a layer I frame holds 384 samples, the others 1152.
            pairs = info.layer == 1 ? 384 : 1152;
            std::fill_n(reader.frame, pairs * info.channels, std::int16_t{0});
        }
        reader.channels = info.channels;
        return static_cast<std::size_t>(pairs);
    }
    reader.position = reader.bytes.size();
    reader.fileEnded = true;
    return 0;
}

// Makes the next frame's part of the tune current; false at the tune's end.
bool nextFrame(TuneReader& reader)
{
    while (!reader.ended) {
        std::size_t start = 0;
        std::size_t size = 0;
        const std::size_t pairs = decodeFrame(reader, start, size);
        if (pairs == 0) break;
        const std::uint64_t first = reader.decoded;
        reader.decoded += pairs;
        const std::uint64_t from = std::max(reader.begin, first);
        const std::uint64_t to = reader.end ? std::min(reader.end, reader.decoded) : reader.decoded;
        if (reader.end && reader.decoded >= reader.end) reader.ended = true;
        if (from < to) {
            reader.frameUsed = static_cast<std::size_t>(from - first);
            reader.frameEnd = static_cast<std::size_t>(to - first);
            return true;
        }
    }
    reader.ended = true;
    return false;
}

}  // namespace

TuneReaderHandle openTune(std::FILE* file)
{
    if (!file) return nullptr;
    TuneReaderHandle reader(new TuneReader);
    reader->file = file;
    drmp3dec_init(&reader->decoder);
    std::size_t start = 0;
    std::size_t size = 0;
    const std::size_t pairs = decodeFrame(*reader, start, size);
    if (pairs == 0) return nullptr;
    if (readEncoderTag(*reader, reader->bytes.data() + start, size)) return reader;
    // The first frame is sound: it is the tune's beginning.
    reader->decoded = pairs;
    reader->frameEnd = pairs;
    return reader;
}

std::size_t readTune(TuneReader& reader, std::int16_t* samples, std::size_t frames)
{
    std::size_t written = 0;
    while (written < frames) {
        if (reader.frameUsed == reader.frameEnd && !nextFrame(reader)) break;
        const std::size_t count = std::min(frames - written, reader.frameEnd - reader.frameUsed);
        const auto channels = static_cast<std::size_t>(reader.channels);
        const std::int16_t* from = reader.frame + reader.frameUsed * channels;
        std::int16_t* to = samples + 2 * written;
        if (reader.channels == 2) {
            std::copy_n(from, 2 * count, to);
        } else {
            for (std::size_t i = 0; i < count; ++i) to[2 * i] = to[2 * i + 1] = from[i];
        }
        reader.frameUsed += count;
        written += count;
    }
    return written;
}
