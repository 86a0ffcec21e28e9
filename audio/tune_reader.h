// The tune's reader: MP3 bytes to 44.1 kHz 16-bit stereo samples, decoded by libmpg123 as they are
// asked for, without the silence that the encoder's tag says it added at either end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

// The samples' rate: audio at any other rate is resampled to it.
constexpr int tuneRate = 44100;

struct TuneReader;
struct TuneReaderClose {
    void operator()(TuneReader* reader) const;
};
using TuneReaderHandle = std::unique_ptr<TuneReader, TuneReaderClose>;

// Takes over a file open for reading (null: none), which the reader reads a little at a time and
// closes with itself. Null when the file holds no MPEG audio (the file is then closed). Reads only
// the head of the file, up to its first frame, so it returns at once however long the tune is.
TuneReaderHandle openTune(std::FILE* file);

// Writes up to `frames` stereo sample pairs (interleaved) and returns how many it wrote: fewer only
// at the tune's end, and 0 from then on. A little damage is skipped up to the next frame; more than
// a kilobyte of it ends the tune there. A mono tune plays on both channels. Prints nothing,
// whatever the data.
std::size_t readTune(TuneReader& reader, std::int16_t* samples, std::size_t frames);
