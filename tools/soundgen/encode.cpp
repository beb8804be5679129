// WAV and Ogg Vorbis writers of the sound generator.
#include "encode.h"

#include <vorbis/vorbisenc.h>

#include <cstdint>
#include <cstdio>

namespace {

// Turns vectors of samples into audio files, taking an empty right vector to mean mono. The WAV
// path converts each sample to 16 bits, assembles header and data in one memory buffer and writes
// it in a single call. The Ogg path opens its file first, then feeds libvorbis block by block,
// gathers the resulting packets into pages and writes each page as it is completed. Both paths
// send their bytes through write_all and also count a failed close as failure, because buffered
// data may reach the disk only then.
constexpr int OGG_SERIAL = 0x4b564c53; // any fixed number: a random one would change the bytes
// The last block is shorter when the length is not a multiple: 10000 frames go in as 4096, 4096
// and 1808.
constexpr int ENCODE_BLOCK = 4096;     // frames handed to the encoder at a time

int16_t to_pcm16(double sample) {
    double scaled = sample * 32767.0;
    // Clamping comes before the cast because converting an out-of-range double to int16_t is
    // undefined.
    scaled = scaled > 32767.0 ? 32767.0 : (scaled < -32768.0 ? -32768.0 : scaled);
    // The cast truncates towards zero, so half a unit is added away from zero to round: 0.5 scales
    // to 16383.5 and becomes 16384, and -0.5 becomes -16384.
    return static_cast<int16_t>(scaled >= 0.0 ? scaled + 0.5 : scaled - 0.5);
}

// Shifting instead of copying memory gives lowest byte first on any host: 0x1234 in two bytes is
// appended as 34, then 12.
void put_le(std::vector<unsigned char> &out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; i++)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

bool write_all(const std::string &path, const unsigned char *data, size_t size, FILE *file) {
    const bool ok = std::fwrite(data, 1, size, file) == size;
    if (!ok)
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
    return ok;
}

} // namespace

bool encode_wav(const std::string &path, const std::vector<double> &left,
                const std::vector<double> &right, int rate) {
    const int channels = right.empty() ? 1 : 2;
    const uint32_t data_bytes = static_cast<uint32_t>(left.size() * channels * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + data_bytes);
    for (char c : {'R', 'I', 'F', 'F'})
        out.push_back(static_cast<unsigned char>(c));
    // The RIFF size counts what follows this field: 4 bytes of WAVE, 24 of format chunk, 8 of data
    // chunk header, then the samples.
    put_le(out, 36 + data_bytes, 4);
    for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '})
        out.push_back(static_cast<unsigned char>(c));
    put_le(out, 16, 4);
    put_le(out, 1, 2); // PCM
    put_le(out, channels, 2);
    put_le(out, rate, 4);
    put_le(out, rate * channels * 2, 4);
    put_le(out, channels * 2, 2);
    put_le(out, 16, 2);
    for (char c : {'d', 'a', 't', 'a'})
        out.push_back(static_cast<unsigned char>(c));
    put_le(out, data_bytes, 4);
    for (size_t i = 0; i < left.size(); i++) {
        // The unsigned cast keeps the two's complement bits, so -1 is stored as FF FF. Left
        // precedes right within each frame.
        put_le(out, static_cast<uint16_t>(to_pcm16(left[i])), 2);
        if (channels == 2)
            put_le(out, static_cast<uint16_t>(to_pcm16(right[i])), 2);
    }
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
        return false;
    }
    const bool ok = write_all(path, out.data(), out.size(), file);
    // fclose stands on the left of && so that the file is closed even after a failed write.
    return std::fclose(file) == 0 && ok;
}

bool encode_ogg(const std::string &path, const std::vector<double> &left,
                const std::vector<double> &right, int rate, float quality) {
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
        return false;
    }
    const int channels = right.empty() ? 1 : 2;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        std::fprintf(stderr, "soundgen: the encoder refused its settings\n");
        vorbis_info_clear(&info);
        std::fclose(file);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "virus");
    vorbis_comment_add_tag(&comment, "ARTIST", "Kelvaris");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, OGG_SERIAL);

    bool ok = true;
    ogg_page page;
    ogg_packet header, header_comment, header_code;
    // A decoder needs these three packets, in this order, before any audio.
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    // The headers go on pages of their own, so audio starts on a fresh page.
    while (ok && ogg_stream_flush(&stream, &page) != 0)
        ok = write_all(path, page.header, page.header_len, file) &&
             write_all(path, page.body, page.body_len, file);

    size_t position = 0;
    bool end_of_stream = false;
    while (ok && !end_of_stream) {
        const size_t count =
            left.size() - position < ENCODE_BLOCK ? left.size() - position : ENCODE_BLOCK;
        if (count == 0) {
            // A count of zero tells the encoder that the input has ended. It then releases what it
            // still holds and marks the last packet, which is what ends the outer loop. An empty
            // left vector comes here on the first round.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            // The encoder wants one float array per channel, not interleaved frames.
            float **buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; i++) {
                buffer[0][i] = static_cast<float>(left[position + i]);
                if (channels == 2)
                    buffer[1][i] = static_cast<float>(right[position + i]);
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            position += count;
        }
        while (ok && vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (ok && vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                // A page comes out only when enough data has gathered or the stream ends, so many
                // packets produce none.
                while (ok && ogg_stream_pageout(&stream, &page) != 0) {
                    ok = write_all(path, page.header, page.header_len, file) &&
                         write_all(path, page.body, page.body_len, file);
                    if (ogg_page_eos(&page))
                        end_of_stream = true;
                }
            }
        }
    }

    // Released in reverse order of setup: the block refers to the dsp state, and that state refers
    // to info, which therefore goes last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return std::fclose(file) == 0 && ok;
}
