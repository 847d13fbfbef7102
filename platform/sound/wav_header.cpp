/*
 * Walks the chunks in the start of a sound file and decides from the numbers there whether it may
 * be decoded. Ogg passes on its first four bytes; a RIFF/WAVE file must show an acceptable format
 * chunk before its data chunk, whose size then settles the verdict. Nothing is kept between calls,
 * and a refusal carries its reason as static text.
 */
#include "platform/sound/wav_header.h"

#include <cstring>

namespace {

constexpr std::uint32_t DeviceRate = 44100;
constexpr std::uint32_t DeviceFrameBytes = 4;  // stereo, 16 bits
constexpr std::uint16_t FormatPcm = 1;

// Assembles a little-endian number from its last byte down, whatever the machine's byte order: 44
// AC 00 00 gives 0xAC44, 44100.
std::uint32_t Little(const unsigned char* at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | at[i];
  return value;
}

WavVerdict Refused(const char* reason) { return WavVerdict{0, reason, 0}; }

}  // namespace

WavVerdict WavHeaderCheck(const unsigned char* head, std::size_t headBytes, std::uint64_t fileBytes) {
  if (headBytes > fileBytes) headBytes = static_cast<std::size_t>(fileBytes);
  if (headBytes >= 4 && std::memcmp(head, "OggS", 4) == 0) return WavVerdict{1, nullptr, 0};
  if (headBytes < 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
    return Refused("not a WAV or Ogg sound");
  }
  std::uint32_t channels = 0;
  std::uint32_t bits = 0;
  std::uint32_t rate = 0;
  std::uint32_t blockBytes = 0;
  // Chunks: a 4-byte name, a 4-byte size, the body padded to an even length. 64-bit offsets: a size
  // near 4 GB cannot wrap past the end.
  for (std::uint64_t at = 12; at + 8 <= headBytes;) {
    const unsigned char* chunk = head + at;
    const std::uint64_t size = Little(chunk + 4, 4);
    const std::uint64_t body = at + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The 16 bytes read below must lie in the head as well as in the chunk's claimed size.
      if (size < 16 || body + 16 > headBytes) return Refused("its format chunk is cut short");
      if (Little(head + body, 2) != FormatPcm) return Refused("it is not plain PCM");
      channels = Little(head + body + 2, 2);
      rate = Little(head + body + 4, 4);
      blockBytes = Little(head + body + 12, 2);
      bits = Little(head + body + 14, 2);
      if (channels < 1 || channels > 2) return Refused("it has neither 1 nor 2 channels");
      if (bits != 8 && bits != 16) return Refused("its samples are neither 8 nor 16 bits");
      if (rate < WavLowestRate || rate > WavHighestRate) return Refused("its sample rate is out of range");
      if (blockBytes != channels * bits / 8) return Refused("its frame size does not match its format");
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Zero channels means no format chunk was accepted yet; this also keeps blockBytes from
      // being zero in the division below.
      if (channels == 0) return Refused("its data comes before its format");
      if (size > fileBytes - body) return Refused("its data chunk claims more than the file holds");
      const std::uint64_t frames = size / blockBytes;
      // The mixer's conversion: each frame becomes DeviceRate / rate frames of 4 bytes, rounded up.
      const std::uint64_t converted = (frames * DeviceRate + rate - 1) / rate * DeviceFrameBytes;
      // An empty sound still fits; the flag reports it separately. For scale, 1000 frames at 22050
      // Hz convert to 2000 frames, 8000 bytes.
      const std::int32_t soundless = frames == 0 ? 1 : 0;
      if (converted > WavLargestConverted) return WavVerdict{0, "it is too long for a click", soundless};
      return WavVerdict{1, nullptr, soundless};
    }
    // An odd size skips its pad byte: a 3-byte body moves on by 4.
    at = body + size + (size & 1);
  }
  return Refused("no format and data chunks near its start");
}
