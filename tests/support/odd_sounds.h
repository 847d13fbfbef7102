// WAV files whose header says what a test (or a fuzzer's seed) wants, true or not: the canonical
// 44-byte RIFF/WAVE layout with each field given, followed by as many data bytes as the file holds.
#pragma once

#include <cstdint>
#include <string>

struct WavFields {
  std::uint16_t format = 1;  // PCM
  std::uint16_t channels = 1;
  std::uint32_t rate = 44100;
  std::uint16_t bits = 16;
  std::uint32_t claimedData = 0;  // the data chunk's size field
  std::uint32_t heldData = 0;     // the bytes that really follow it
  std::int32_t blockBytes = -1;   // -1: channels * bits / 8, as it should be
};

inline std::string WavBytes(const WavFields& w) {
  std::string bytes;
  const auto put = [&bytes](std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
  };
  const std::uint32_t block = w.blockBytes >= 0 ? static_cast<std::uint32_t>(w.blockBytes) : w.channels * w.bits / 8u;
  bytes += "RIFF";
  put(36 + w.claimedData, 4);
  bytes += "WAVEfmt ";
  put(16, 4);
  put(w.format, 2);
  put(w.channels, 2);
  put(w.rate, 4);
  put(w.rate * block, 4);
  put(block, 2);
  put(w.bits, 2);
  bytes += "data";
  put(w.claimedData, 4);
  bytes.append(w.heldData, '\x80');
  return bytes;
}

struct OddSound {
  const char* name;
  WavFields fields;
  std::int32_t fits;
};

// The sounds the second hardening round found (first three rows) and their neighbours.
inline const OddSound OddSounds[] = {
    {"OneHertzSixKilobytes", {1, 1, 1, 8, 6087, 6087}, 0},
    {"OneHertzThreeKilobytes", {1, 1, 1, 8, 3000, 3000}, 0},
    {"DataClaimsTwoGigabytes", {1, 1, 44100, 16, 2155872320u - 44, 10}, 0},
    {"DataClaimsOneByteMore", {1, 1, 44100, 16, 1001, 1000}, 0},
    {"RateJustBelowTheRange", {1, 1, 7999, 16, 1000, 1000}, 0},
    {"RateJustAboveTheRange", {1, 2, 192001, 16, 1000, 1000}, 0},
    {"ThreeChannels", {1, 3, 44100, 16, 600, 600}, 0},
    {"NoChannel", {1, 0, 44100, 16, 600, 600}, 0},
    {"TwentyFourBits", {1, 1, 44100, 24, 600, 600}, 0},
    {"NotPcm", {2, 1, 44100, 16, 600, 600}, 0},
    {"FrameSizeLies", {1, 2, 44100, 16, 600, 600, 1}, 0},
    {"TooLongOnceConverted", {1, 1, 8000, 8, 800000, 800000}, 0},
    {"LowestRateShort", {1, 1, 8000, 8, 8000, 8000}, 1},
    {"HighestRateStereo", {1, 2, 192000, 16, 4000, 4000}, 1},
    {"NoData", {1, 1, 44100, 16, 0, 0}, 1},
    {"CanonicalClick", {1, 1, 44100, 16, 8820, 8820}, 1},
};
