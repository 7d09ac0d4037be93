/*
 * Encodes a generated sine wave through libvorbis and returns the whole file as a string. Samples
 * go into the analyser in chunks, come out as blocks, become packets, and are gathered into OGG
 * pages appended to the result.
 */
#pragma once
// Small OGG Vorbis files made on the spot, so audio tests need no fixtures on disk.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace testing_support {

// A sine tone of the given length; frequency 0 gives silence.
inline std::string encodeOggTone(double seconds, int rate = 44100, int channels = 1, double frequency = 440) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.1f) != 0) std::abort();
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 12345);

  std::string out;
  // Normally a page is written only once enough data has gathered; force also writes a part-filled
  // one.
  auto flushPages = [&](bool force) {
    ogg_page page;
    while (force ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
      out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
      out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
    }
  };
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Vorbis requires audio to begin on a fresh page, so the three header packets are flushed first.
  flushPages(true);

  // At 44100 Hz, 0.1 seconds is 4410 samples: chunks of 4096 and 314, then one of 0.
  const long total = std::lround(seconds * rate);
  long written = 0;
  constexpr double PI = 3.14159265358979323846;
  while (true) {
    const long chunk = std::min<long>(4096, total - written);
    if (chunk > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
      for (long i = 0; i < chunk; ++i) {
        // Counting from written + i keeps the wave continuous across chunks. The peak is 0.5, half
        // of full scale.
        const float sample = static_cast<float>(0.5 * std::sin(2 * PI * frequency * double(written + i) / rate));
        for (int c = 0; c < channels; ++c) buffer[c][i] = sample;
      }
      written += chunk;
    }
    // A count of 0 tells the encoder that the stream has ended, so the loop runs once more after
    // the last samples to drain the remaining blocks.
    vorbis_analysis_wrote(&dsp, chunk > 0 ? static_cast<int>(chunk) : 0);
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        flushPages(false);
      }
    }
    if (chunk <= 0) break;
  }
  flushPages(true);
  ogg_stream_clear(&stream);
  // Released in reverse order of setup, as the block refers to dsp and dsp to info.
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace testing_support
