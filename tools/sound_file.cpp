/*
 * Turns float samples into 16-bit ones and writes them as a WAV file. The header's sizes all
 * follow from the sample count and the channel count, so it is complete before the file is opened
 * and nothing is patched later. The samples then go out in a single write, in the interleaved
 * order they already have.
 */
#include "tools/sound_file.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "tools/little_endian.h"

Sound SoundFromFloat(const std::vector<float>& interleaved, int channels) {
  std::vector<std::int16_t> samples;
  samples.reserve(interleaved.size());
  for (const float x : interleaved) {
    // Full scale maps to 32767 on both sides, so -32768 never occurs; 0.25 becomes 8191.75 and is
    // rounded to 8192.
    float v = x * 32767.0f;
    if (v > 32767.0f) v = 32767.0f;
    if (v < -32767.0f) v = -32767.0f;
    samples.push_back(static_cast<std::int16_t>(std::lrint(v)));
  }
  return Sound{channels, std::move(samples)};
}

int SoundWriteWav(const Sound& sound, const char* path) {
  const auto channels = static_cast<std::uint32_t>(sound.channels);
  const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
  unsigned char header[44] = {};
  header[0] = 'R', header[1] = 'I', header[2] = 'F', header[3] = 'F';
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36.
  PutU32(header + 4, 36u + dataBytes);
  header[8] = 'W', header[9] = 'A', header[10] = 'V', header[11] = 'E';
  header[12] = 'f', header[13] = 'm', header[14] = 't', header[15] = ' ';
  PutU32(header + 16, 16);  // size of the PCM format block
  PutU16(header + 20, 1);   // PCM
  PutU16(header + 22, channels);
  PutU32(header + 24, SampleRate);
  // Two bytes per sample: 88200 for mono, 176400 for stereo.
  PutU32(header + 28, SampleRate * channels * 2);  // bytes per second
  PutU16(header + 32, channels * 2);               // bytes per frame
  PutU16(header + 34, 16);
  header[36] = 'd', header[37] = 'a', header[38] = 't', header[39] = 'a';
  PutU32(header + 40, dataBytes);

  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return 0;
  int ok = std::fwrite(header, 1, sizeof header, file) == sizeof header;
  std::vector<unsigned char> bytes(dataBytes);
  for (std::size_t i = 0; i < sound.samples.size(); ++i)
    PutU16(&bytes[2 * i], static_cast<std::uint16_t>(sound.samples[i]));
  // An empty sound skips this write and leaves just the header, which still counts as success.
  if (ok && dataBytes > 0) ok = std::fwrite(bytes.data(), 1, dataBytes, file) == dataBytes;
  if (std::fclose(file) != 0) ok = 0;
  return ok;
}
