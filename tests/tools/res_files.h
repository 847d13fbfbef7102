// Reads the generated pictures and sounds for the tests with other readers than the game's: SDL_LoadBMP,
// cairo's PNG reader for the large set, SDL_LoadWAV; the music with libvorbisfile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/game_files.h"

// The build tree's data folder, which the build writes the table's files into.
std::string DataFolder();
// Where the composed previews go: the build folder, outside what is installed.
std::string PreviewFolder();

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, rows from the top; empty when the file did not load

  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Loads the build's picture of `set` (a BMP with SDL_LoadBMP, a PNG with cairo) as 0xRRGGBB.
Image LoadPicture(GameFile file, GameFileSet set = GameFileSet::OneTimes);

struct Pcm {
  int loaded = 0;
  int rate = 0;
  int channels = 0;
  int sixteenBit = 0;              // 1 when the file is signed 16-bit little-endian
  std::vector<std::int16_t> data;  // interleaved

  std::size_t Frames() const { return channels > 0 ? data.size() / static_cast<std::size_t>(channels) : 0; }
  int Sample(std::size_t frame, int channel) const {
    return data[frame * static_cast<std::size_t>(channels) + channel];
  }
};

// Loads a WAV file (path relative to the data folder) with SDL_LoadWAV, an Ogg Vorbis one with
// libvorbisfile.
Pcm LoadSound(const std::string& relativePath);
Pcm LoadSound(GameFile file);

std::string ReadWholeFile(const std::string& path);

// Perceived lightness 0..255 of 0xRRGGBB (Rec. 601 weights).
double Luma(std::uint32_t rgb);
