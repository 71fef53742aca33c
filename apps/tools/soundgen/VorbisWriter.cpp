/*
 * Turns interleaved float samples into a complete Ogg Vorbis stream in memory, then writes it to
 * disk in one go. Encode sets up the encoder, emits the three header packets, and feeds the
 * samples in chunks, while Drain carries the finished blocks through packets into pages. A
 * zero-length write ends the stream, and a last flush pushes out the partly filled page.
 */
#include "apps/tools/soundgen/VorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace tools {

namespace {

// libvorbis keeps its state in C structs that must be cleared in reverse order of set-up.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // True once dsp, block and stream are set up. When the encoder refuses the settings, Encode
    // throws before that, and the destructor must then leave those three alone.
    bool analysing = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (analysing) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // The structs own heap memory through raw pointers, and block points back to dsp, so a copy
    // would free the same memory twice.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

// The page only points into memory owned by the stream, so its bytes are copied before the next
// call on that stream.
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Hands every block the analysis has ready to the stream and every full page to `out`.
void Drain(Encoder& e, std::vector<uint8_t>& out) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
        // No packet is taken here: the block goes through the bitrate manager, which hands out the
        // packets below.
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
            ogg_stream_packetin(&e.stream, &packet);
            while (ogg_stream_pageout(&e.stream, &page)) Append(out, page);
        }
    }
}

}  // namespace

std::vector<uint8_t> VorbisWriter::Encode(const std::vector<float>& samples, int channels,
                                          int sampleRate, float quality) {
    if (channels <= 0) throw std::invalid_argument("channels: must be positive");
    if (sampleRate <= 0) throw std::invalid_argument("sampleRate: must be positive");
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, channels, sampleRate, quality) != 0)
        throw std::invalid_argument("quality: the encoder refuses these settings");
    vorbis_comment_add_tag(&e.comment, "ENCODER", "sparksquad-soundgen");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, 0x53504b53);  // fixed serial: the same file on every run
    e.analysing = true;

    std::vector<uint8_t> out;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &comments, &codebooks);
    // A decoder needs the headers in exactly this order: identification, comments, codebooks.
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    // The headers stand on pages of their own, as players expect.
    while (ogg_stream_flush(&e.stream, &page)) Append(out, page);

    // An incomplete last frame is dropped: 5 samples in stereo make 2 frames.
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    constexpr size_t kChunk = 1024;
    for (size_t at = 0; at < frames; at += kChunk) {
        const size_t n = std::min(kChunk, frames - at);
        // The library lends one array per channel, so the interleaved input is split up here. The
        // buffer is requested anew for each chunk; 2500 frames go in as 1024, 1024 and 452.
        float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) {
            for (int c = 0; c < channels; ++c) {
                buffer[c][i] =
                    samples[(at + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            }
        }
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
        Drain(e, out);
    }
    // The library now pads out the remaining audio and marks the last packet, so another Drain is
    // needed to collect those blocks.
    vorbis_analysis_wrote(&e.dsp, 0);  // end of stream
    Drain(e, out);
    while (ogg_stream_flush(&e.stream, &page)) Append(out, page);
    return out;
}

void VorbisWriter::WriteFile(const std::string& path, const std::vector<float>& samples,
                             int channels, int sampleRate, float quality) {
    // Encoding comes before the file is opened, so refused settings leave an existing file
    // untouched.
    const std::vector<uint8_t> bytes = Encode(samples, channels, sampleRate, quality);
    std::ofstream out(path, std::ios::binary);
    if (!out) throw std::runtime_error(path + ": cannot write sound file");
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(path + ": cannot write sound file");
}

}  // namespace tools
