/*
 * Turns an Ogg Vorbis stream held in memory into the interleaved float samples that
 * WavCodec::Decoded carries. Decode opens the stream, checks the header values its buffers depend
 * on, then pulls samples chunk by chunk until the decoder yields none and clamps the result.
 * ReadFile only puts WavCodec's file reading in front of it.
 */
#include "engine/audio/OggCodec.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/core/Serialization.h"

// stb_vorbis is a single-file decoder whose implementation is compiled here, without its file
// reading (we hand it bytes). Its functions have C names: each gets a prefix of ours, so they
// cannot clash with another copy linked into the same program (SDL_mixer can bundle one).
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
// These renames must stand before stb_vorbis.h is included: the macros rewrite the definitions in
// it and the calls further down alike, so the code below can keep using the usual names.
#define stb_vorbis_close spark_stb_vorbis_close
#define stb_vorbis_decode_memory spark_stb_vorbis_decode_memory
#define stb_vorbis_get_comment spark_stb_vorbis_get_comment
#define stb_vorbis_get_error spark_stb_vorbis_get_error
#define stb_vorbis_get_file_offset spark_stb_vorbis_get_file_offset
#define stb_vorbis_get_frame_float spark_stb_vorbis_get_frame_float
#define stb_vorbis_get_frame_short spark_stb_vorbis_get_frame_short
#define stb_vorbis_get_frame_short_interleaved spark_stb_vorbis_get_frame_short_interleaved
#define stb_vorbis_get_info spark_stb_vorbis_get_info
#define stb_vorbis_get_sample_offset spark_stb_vorbis_get_sample_offset
#define stb_vorbis_get_samples_float spark_stb_vorbis_get_samples_float
#define stb_vorbis_get_samples_float_interleaved spark_stb_vorbis_get_samples_float_interleaved
#define stb_vorbis_get_samples_short spark_stb_vorbis_get_samples_short
#define stb_vorbis_get_samples_short_interleaved spark_stb_vorbis_get_samples_short_interleaved
#define stb_vorbis_open_memory spark_stb_vorbis_open_memory
#define stb_vorbis_seek spark_stb_vorbis_seek
#define stb_vorbis_seek_frame spark_stb_vorbis_seek_frame
#define stb_vorbis_seek_start spark_stb_vorbis_seek_start
#define stb_vorbis_stream_length_in_samples spark_stb_vorbis_stream_length_in_samples
#define stb_vorbis_stream_length_in_seconds spark_stb_vorbis_stream_length_in_seconds
// GCC's flow analysis misreads some of its locals as possibly unset.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <stb_vorbis.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace engine {

namespace {

// Codes without a case of their own share the general message at the end.
const char* VorbisError(int code) {
    switch (code) {
        case VORBIS_missing_capture_pattern:
            return "not an Ogg stream";
        case VORBIS_invalid_first_page:
        case VORBIS_invalid_stream:
        case VORBIS_invalid_setup:
            return "not a Vorbis stream, or a damaged one";
        case VORBIS_unexpected_eof:
            return "the stream ends too early";
        case VORBIS_outofmem:
            return "out of memory";
        default:
            return "cannot decode the Vorbis stream";
    }
}

// Closes the decoder on every way out of Decode, including the throws after a successful open.
struct Closer {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

}  // namespace

WavCodec::Decoded OggCodec::Decode(const std::vector<uint8_t>& bytes, const std::string& file) {
    // The decoder takes its length as an int, so a larger size would be cut short by the cast
    // below.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw DataError(file, "ogg", "file too large");
    int error = 0;
    // The decoder reads from these bytes in place, so they must outlive it.
    std::unique_ptr<stb_vorbis, Closer> v(
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr));
    if (!v) throw DataError(file, "ogg/vorbis", VorbisError(error));
    const stb_vorbis_info info = stb_vorbis_get_info(v.get());
    // The channel count sizes the chunk and every copy below, so it has to be positive.
    if (info.channels <= 0) throw DataError(file, "ogg/vorbis/channels", "no channels");
    if (info.sample_rate == 0) throw DataError(file, "ogg/vorbis/sampleRate", "sample rate is 0");

    WavCodec::Decoded out;
    out.channels = info.channels;
    out.sampleRate = static_cast<int>(info.sample_rate);
    // The length from the last page is a hint for the buffer; the decoder says where it ends.
    const unsigned hint = stb_vorbis_stream_length_in_samples(v.get());
    out.samples.reserve(static_cast<size_t>(hint) * static_cast<size_t>(info.channels));
    constexpr int kChunkFrames = 4096;
    // Sized in floats, not frames: a stereo stream gets 4096 × 2 = 8192.
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames) * info.channels);
    for (;;) {
        // Takes the buffer size in floats but returns frames per channel: 1000 stereo frames mean
        // 2000 floats to append.
        const int frames = stb_vorbis_get_samples_float_interleaved(
            v.get(), info.channels, chunk.data(), static_cast<int>(chunk.size()));
        if (frames <= 0) break;
        out.samples.insert(out.samples.end(), chunk.begin(),
                           chunk.begin() + static_cast<ptrdiff_t>(frames) * info.channels);
    }
    // A stream with good headers but no audio is an error here, not an empty clip.
    if (out.samples.empty()) throw DataError(file, "ogg/vorbis", "the stream holds no samples");
    // Lossy decoding can overshoot full scale slightly; a sample of 1.03 becomes 1.
    for (float& s : out.samples) s = std::clamp(s, -1.f, 1.f);
    return out;
}

WavCodec::Decoded OggCodec::ReadFile(const std::string& path) {
    // The path doubles as the name that errors report.
    return Decode(WavCodec::ReadBytes(path), path);
}

}  // namespace engine
