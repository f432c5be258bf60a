/*
 * Encodes float samples into Ogg Vorbis files with libvorbis and libogg, and decodes such files
 * back into interleaved floats. The three writers differ only in the fill callback they give
 * Encode, which copies each chunk of frames into the encoder's per-channel buffers. Encode writes
 * the three header packets onto their own pages first. It then feeds chunks, draining finished
 * blocks into pages after each one, and finally marks end of stream and flushes. ReadOggFile
 * decodes through vorbisfile and replaces the caller's result only on success.
 */
#include "platform/sdl_tone_writer.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cmath>    // sin
#include <algorithm>  // min
#include <fstream>  // the output file
#include <utility>  // moving the decoded samples out

namespace qel {
namespace {

// Two pi, for turning a frame index into the sine's phase.
constexpr double kTwoPi = 6.28318530717958647692;

void WritePage(std::ofstream& out, const ogg_page& page) {
  out.write(reinterpret_cast<const char*>(page.header), page.header_len);
  out.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

// Moves every finished block through the encoder into pages.
void DrainEncoder(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream, std::ofstream& out) {
  // blockout yields 1 while a block is ready. Each analysed block can give zero or more packets,
  // and each packet can complete zero or more pages.
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    ogg_packet packet;
    while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
      ogg_stream_packetin(&stream, &packet);
      ogg_page page;
      while (ogg_stream_pageout(&stream, &page)) WritePage(out, page);
    }
  }
}

// Encodes `frames` frames produced by `fill(buffers, first, count)` into `path`.
template <class Fill>
bool Encode(const std::string& path, size_t frames, int channels, int rate, float quality, int serial, Fill fill) {
  // When the file cannot be opened, this returns before any libvorbis state exists, so there is
  // nothing to clear.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  vorbis_info info;
  vorbis_info_init(&info);
  // Only info has been set up at this point, so only info is cleared.
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);

  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  // Flushing (rather than pageout) puts the header packets on pages of their own, written before
  // any audio page.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page)) WritePage(out, page);

  constexpr size_t kChunk = 4096;
  // Example: 10000 frames are fed as 4096, 4096 and 1808. `done` is passed as the first frame so
  // that fills can continue their positions across chunks.
  for (size_t done = 0; done < frames; done += kChunk) {
    const size_t n = std::min(kChunk, frames - done);
    float** buffer = vorbis_analysis_buffer(&dsp, int(n));
    fill(buffer, done, n);
    vorbis_analysis_wrote(&dsp, int(n));
    DrainEncoder(dsp, block, stream, out);
  }
  // Writing zero frames tells the encoder the stream has ended, so it releases its last blocks;
  // the final flush writes the partial page left over.
  vorbis_analysis_wrote(&dsp, 0);  // end of stream
  DrainEncoder(dsp, block, stream, out);
  while (ogg_stream_flush(&stream, &page)) WritePage(out, page);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  // The stream's state is sticky, so this is false if any write failed.
  return bool(out);
}

}  // namespace

bool WriteOggTone(const std::string& path, int frames, int channels, int rate, double hz) {
  // Phase comes from the absolute frame first+i, so chunk edges cause no jump. Example: 440 Hz at
  // 44100 Hz, frame 100 gives a phase of about 6.27 radians.
  return Encode(path, size_t(frames), channels, rate, 0.1f, 1, [&](float** buffer, size_t first, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      const float v = float(0.5 * std::sin(kTwoPi * hz * double(first + i) / rate));
      for (int c = 0; c < channels; ++c) buffer[c][i] = v;
    }
  });
}

bool WriteOggMono(const std::string& path, const float* samples, size_t frames, int rate, float quality, int serial) {
  return Encode(path, frames, 1, rate, quality, serial, [&](float** buffer, size_t first, size_t n) {
    for (size_t i = 0; i < n; ++i) buffer[0][i] = std::clamp(samples[first + i], -1.0f, 1.0f);
  });
}

bool WriteOggStereo(const std::string& path, const float* samples, size_t frames, int rate, float quality, int serial) {
  return Encode(path, frames, 2, rate, quality, serial, [&](float** buffer, size_t first, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      // Input frame k has its left sample at 2k and its right at 2k+1; they are split into the
      // planar channel buffers.
      buffer[0][i] = std::clamp(samples[2 * (first + i)], -1.0f, 1.0f);
      buffer[1][i] = std::clamp(samples[2 * (first + i) + 1], -1.0f, 1.0f);
    }
  });
}

bool ReadOggFile(const std::string& path, DecodedOgg* out) {
  OggVorbis_File vorbis;
  // A nonzero result means nothing was opened, so nothing needs ov_clear.
  if (ov_fopen(path.c_str(), &vorbis) != 0) return false;
  const vorbis_info* info = ov_info(&vorbis, -1);
  DecodedOgg decoded;
  decoded.channels = info->channels;
  decoded.rate = int(info->rate);
  bool ok = true;
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    // Reads up to 4096 frames as planar channel arrays owned by vorbisfile, valid until the next
    // call. The result is 0 at the end and negative on a decode error.
    const long got = ov_read_float(&vorbis, &pcm, 4096, &section);
    if (got == 0) break;
    if (got < 0) {
      ok = false;
      break;
    }
    // Re-interleaves the frames: all channels of frame i, then frame i+1.
    for (long i = 0; i < got; ++i) {
      for (int c = 0; c < decoded.channels; ++c) decoded.samples.push_back(pcm[c][i]);
    }
  }
  ov_clear(&vorbis);
  if (ok) *out = std::move(decoded);
  return ok;
}

}  // namespace qel
