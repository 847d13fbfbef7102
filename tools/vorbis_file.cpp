#include "tools/vorbis_file.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <cstdio>

namespace {

// Ogg's stream serial number is random by custom; a fixed one keeps the file the same every build.
constexpr int StreamSerial = 0x7e55a1;
constexpr int BlockFrames = 4096;  // handed to the encoder at a time

bool WritePage(std::FILE* file, const ogg_page& page) {
  return std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file) ==
             static_cast<std::size_t>(page.header_len) &&
         std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file) ==
             static_cast<std::size_t>(page.body_len);
}

// The encoder's state, released whatever happens.
struct Encoder {
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;
  int ready = 0;

  Encoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~Encoder() {
    if (ready) {
      ogg_stream_clear(&stream);
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;
};

// Encodes and writes every page the stream holds; `flush` also writes a page that is not full.
bool Drain(Encoder& e, std::FILE* file, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&e.stream, &page) : ogg_stream_pageout(&e.stream, &page))
    if (!WritePage(file, page)) return false;
  return true;
}

bool Encode(const Sound& sound, std::FILE* file, float quality) {
  Encoder e;
  if (vorbis_encode_init_vbr(&e.info, sound.channels, SampleRate, quality) != 0) return false;
  vorbis_comment_add_tag(&e.comment, "TITLE", "Tessaly");
  if (vorbis_analysis_init(&e.dsp, &e.info) != 0) return false;
  vorbis_block_init(&e.dsp, &e.block);
  ogg_stream_init(&e.stream, StreamSerial);
  e.ready = 1;

  ogg_packet identification, comments, codebooks;
  vorbis_analysis_headerout(&e.dsp, &e.comment, &identification, &comments, &codebooks);
  ogg_stream_packetin(&e.stream, &identification);
  ogg_stream_packetin(&e.stream, &comments);
  ogg_stream_packetin(&e.stream, &codebooks);
  if (!Drain(e, file, true)) return false;  // the audio begins on a page of its own, as the format asks

  const std::size_t frames = sound.Frames();
  for (std::size_t done = 0;;) {
    const int count = static_cast<int>(frames - done < BlockFrames ? frames - done : BlockFrames);
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&e.dsp, count);
      for (int i = 0; i < count; ++i)
        for (int c = 0; c < sound.channels; ++c)
          buffer[c][i] = sound.samples[(done + static_cast<std::size_t>(i)) * sound.channels + c] / 32768.0f;
    }
    vorbis_analysis_wrote(&e.dsp, count);  // 0: the end, the last packet then carries the length
    done += static_cast<std::size_t>(count);
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
      vorbis_analysis(&e.block, nullptr);
      vorbis_bitrate_addblock(&e.block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
        ogg_stream_packetin(&e.stream, &packet);
        if (!Drain(e, file, false)) return false;
      }
    }
    if (count == 0) break;
  }
  return Drain(e, file, true);
}

}  // namespace

int SoundWriteVorbis(const Sound& sound, const char* path, float quality) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return 0;
  bool ok = Encode(sound, file, quality);
  if (std::fclose(file) != 0) ok = false;
  if (!ok) std::remove(path);
  return ok ? 1 : 0;
}
