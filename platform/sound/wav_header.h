// The checks a sound file's header must pass before the mixer reads it: the mixer sizes its buffers
// by the header alone, so a WAV claiming 1 Hz or a 2 GB data chunk made it allocate gigabytes or crash.
// Pure: bytes in, a verdict out.
#pragma once

#include <cstddef>
#include <cstdint>

// How much of a file's start the check reads: the RIFF header, the format chunk and the data chunk's
// header must stand within it (our own sounds need 44 bytes).
inline constexpr std::size_t WavHeadBytes = 4096;
inline constexpr std::uint32_t WavLowestRate = 8000;
inline constexpr std::uint32_t WavHighestRate = 192000;
// The largest sample after the mixer's conversion to 44100 Hz stereo 16-bit: 16 MB, about 95 s.
inline constexpr std::uint64_t WavLargestConverted = 16u << 20;

struct WavVerdict {
  std::int32_t fits;       // 1: the mixer may read the file
  const char* reason;      // why not, for a message; null when it fits
  std::int32_t soundless;  // 1: a WAV whose data chunk holds no whole frame (fits says nothing of it)
};

// `head` holds the first `headBytes` bytes of a file of `fileBytes` bytes. An Ogg file (told by its
// "OggS" start) fits: its own decoder checks it. Anything else must be a RIFF/WAVE file of PCM, 1 or 2
// channels of 8 or 16 bits at WavLowestRate..WavHighestRate Hz, whose data chunk the file really holds
// and whose conversion for the device stays within WavLargestConverted.
WavVerdict WavHeaderCheck(const unsigned char* head, std::size_t headBytes, std::uint64_t fileBytes);
