// The tune's reader on libmpg123, reading the file through our own callback as it decodes.
// 64-bit file offsets: the names of libmpg123's functions that its builds export on every system
// (its Windows build exports no others); the reader never seeks, so offsets do not matter here.
#define _FILE_OFFSET_BITS 64

#include "audio/tune_reader.h"

#include <mpg123.h>

namespace {

constexpr std::size_t pairBytes = 2 * sizeof(std::int16_t);

// A stream without seeking: libmpg123 then reads the file from its start on, as far as it decodes,
// and never looks at its end. Its small buffer on such streams (MPG123_SEEKBUFFER) lets it check
// that a first frame header is followed by another, as it does in a file it may seek in, so that
// bytes which merely look like a header do not start the tune.
mpg123_ssize_t readFile(void* file, void* bytes, std::size_t count)
{
    auto* stream = static_cast<std::FILE*>(file);
    const std::size_t got = std::fread(bytes, 1, count, stream);
    return got == 0 && std::ferror(stream) ? -1 : static_cast<mpg123_ssize_t>(got);
}

}  // namespace

struct TuneReader {
    std::FILE* file = nullptr;
    mpg123_handle* decoder = nullptr;
    bool ended = false;
};

void TuneReaderClose::operator()(TuneReader* reader) const
{
    mpg123_delete(reader->decoder);
    std::fclose(reader->file);
    delete reader;
}

TuneReaderHandle openTune(std::FILE* file)
{
    if (!file) return nullptr;
    TuneReaderHandle reader(new TuneReader{file, mpg123_new(nullptr, nullptr)});
    mpg123_handle* decoder = reader->decoder;
    // Gapless decoding, which honours the encoder's delay and padding, is libmpg123's default, and
    // so are its resync limit and its resampling. Only 44.1 kHz 16-bit stereo comes out: a mono
    // tune is put on both channels, and audio at another rate (even a false frame header in damaged
    // data) is resampled, where refusing it would end the tune, and with a message on the console.
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (!decoder || mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_SEEKBUFFER, 0) != MPG123_OK ||
        mpg123_format_none(decoder) != MPG123_OK ||
        mpg123_format(decoder, tuneRate, MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK ||
        mpg123_replace_reader_handle(decoder, readFile, nullptr, nullptr) != MPG123_OK ||
        mpg123_open_handle(decoder, file) != MPG123_OK ||
        mpg123_getformat(decoder, &rate, &channels, &encoding) != MPG123_OK)
        return nullptr;
    return reader;
}

std::size_t readTune(TuneReader& reader, std::int16_t* samples, std::size_t frames)
{
    auto* out = reinterpret_cast<unsigned char*>(samples);
    const std::size_t wanted = frames * pairBytes;
    std::size_t written = 0;
    while (!reader.ended && written < wanted) {
        std::size_t got = 0;
        const int result = mpg123_read(reader.decoder, out + written, wanted - written, &got);
        written += got;
        // The tune's end, or damage past the resync limit: either way it ends here for good.
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT) reader.ended = true;
    }
    return written / pairBytes;
}
