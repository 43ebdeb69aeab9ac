/*
 * Encodes sample buffers to Ogg Vorbis, decodes them back, and writes 16-bit WAV. Both writers
 * send their output to a ".tmp" file beside the target and leave it to Finish to close it and
 * rename it into place. In WriteOgg samples pass through the Vorbis analysis state into blocks,
 * packets and then Ogg pages, with the header pages written before any audio. ReadOgg goes the
 * other way, turning libvorbisfile's separate channel arrays into interleaved samples.
 */
#include "tools/soundsynth/OggFile.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace soundsynth {

namespace {

constexpr int kStreamSerial = 0x5EED;  // fixed: the same input gives the same bytes
constexpr int kChunkFrames = 4096;

// A failed write leaves the stream in a failed state, so one test after close covers the earlier
// writes as well as the last buffered bytes. The target is replaced only by the rename, after that
// test.
bool Finish(std::ofstream& out, const std::string& tmp, const std::string& path, std::string& error) {
    out.close();
    if (!out) {
        error = "cannot write " + tmp;
        std::filesystem::remove(tmp);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        error = "cannot rename " + tmp + " to " + path + ": " + ec.message();
        std::filesystem::remove(tmp);
        return false;
    }
    return true;
}

}  // namespace

bool WriteOgg(const std::string& path, const PcmBuffer& pcm, float quality, std::string& error) {
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.rate <= 0) {
        error = "only mono or stereo sound can be encoded";
        return false;
    }
    const std::string tmp = path + ".tmp";
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot create " + tmp;
        return false;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, pcm.channels, pcm.rate, quality) != 0) {
        vorbis_info_clear(&info);
        error = "the Vorbis encoder refused the format";
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kStreamSerial);

    auto writePage = [&out](const ogg_page& page) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    // The three header packets must open the stream in this order. Flushing then ends their last
    // page early, because Vorbis requires audio to start on a fresh page.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

    // Moves whatever the encoder has ready into the file. It must run after each
    // vorbis_analysis_wrote; samples that do not yet fill a block stay in dsp for the next call.
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is taken here: the block goes through the bitrate manager, and the flush
            // loop collects the packets from it.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) writePage(page);
            }
        }
    };
    const std::size_t frames = pcm.frames();
    const auto ch = static_cast<std::size_t>(pcm.channels);
    // Feeding in chunks keeps the encoder's buffer small: 10000 frames go in as 4096, 4096 and
    // 1808.
    for (std::size_t at = 0; at < frames; at += kChunkFrames) {
        const std::size_t n = std::min<std::size_t>(kChunkFrames, frames - at);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        // Splits the interleaved samples into one array per channel, as libvorbis wants them.
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t c = 0; c < ch; ++c)
                buffer[c][i] = std::clamp(pcm.samples[(at + i) * ch + c], -1.f, 1.f);
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    // A count of zero marks the end of the sound. The encoder then releases its last blocks, and
    // the flush after drain writes the final, partly filled page.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

    // Torn down in reverse order of setup; dsp refers to info, so info goes last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return Finish(out, tmp, path, error);
}

bool ReadOgg(const std::string& path, PcmBuffer& pcm, std::string& error) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        error = "not an Ogg Vorbis file (or unreadable)";
        return false;
    }
    const vorbis_info* info = ov_info(&file, -1);
    pcm.rate = static_cast<int>(info->rate);
    pcm.channels = info->channels;
    pcm.samples.clear();
    // The total is negative when the length cannot be determined, so it serves only as a hint for
    // reserving memory.
    if (const ogg_int64_t total = ov_pcm_total(&file, -1); total > 0)
        pcm.samples.reserve(static_cast<std::size_t>(total) * static_cast<std::size_t>(pcm.channels));
    int section = 0;
    for (;;) {
        float** data = nullptr;
        // May return fewer frames than asked for; 0 is the end of the file and a negative value an
        // error. On an error pcm keeps the samples decoded so far.
        const long n = ov_read_float(&file, &data, kChunkFrames, &section);
        if (n == 0) break;
        if (n < 0) {
            ov_clear(&file);
            error = "damaged Vorbis data";
            return false;
        }
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < pcm.channels; ++c) pcm.samples.push_back(data[c][i]);
    }
    ov_clear(&file);
    return true;
}

bool WriteWav(const std::string& path, const PcmBuffer& pcm, std::string& error) {
    const std::string tmp = path + ".tmp";
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot create " + tmp;
        return false;
    }
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    const auto ch = static_cast<std::uint16_t>(pcm.channels);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 44 header bytes less 8 is 36.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // Length of the format block; the 1 that follows means integer PCM.
    u32(16);
    u16(1);
    u16(ch);
    u32(static_cast<std::uint32_t>(pcm.rate));
    // Bytes per second: 44100 Hz stereo gives 176400.
    u32(static_cast<std::uint32_t>(pcm.rate) * ch * 2);
    u16(static_cast<std::uint16_t>(ch * 2));
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float s : pcm.samples) {
        // Clamping first keeps the result within -32767 to 32767, so the cast cannot overflow. A
        // sample of 0.5 becomes 16384.
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
        out.write(reinterpret_cast<const char*>(&v), 2);
    }
    return Finish(out, tmp, path, error);
}

}  // namespace soundsynth
