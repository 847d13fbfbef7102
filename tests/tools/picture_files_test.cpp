// The picture files exist and load at the sizes the game needs: the 1x set plain uncompressed BMPs (SDL_LoadBMP),
// the large set 8-bit RGB PNGs (cairo's reader).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/game_files.h"
#include "res_files.h"

namespace {

std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int count) {
  std::uint32_t v = 0;
  for (int i = count - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// Every picture row of the table in each set it has: the large one GameFileLargeScale times the 1x size.
TEST(PictureFiles, LoadAtTheSizesTheTableSays) {
  for (int index = 0; index < GameFileCount; ++index) {
    const GameFileRow& row = GameFiles[index];
    if (row.kind != GameFileKind::Picture) continue;
    const GameFile file = static_cast<GameFile>(index);
    for (int set = 0; set < GameFileSetCount(row); ++set) {
      const GameFilePathText path = GameFilePathIn(file, static_cast<GameFileSet>(set));
      const Image image = LoadPicture(file, static_cast<GameFileSet>(set));
      ASSERT_FALSE(image.pixels.empty()) << path.text << " does not load";
      const int times = set == static_cast<int>(GameFileSet::Large) ? GameFileLargeScale : 1;
      EXPECT_EQ(image.width, row.width * times) << path.text << " from " << row.maker;
      EXPECT_EQ(image.height, row.height * times) << path.text << " from " << row.maker;
    }
  }
}

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

TEST(PictureFiles, AreUncompressedBitmapsOf24Or32Bits) {
  for (int index = 0; index < GameFileCount; ++index) {
    if (GameFiles[index].kind != GameFileKind::Picture) continue;
    {
      const char* path = GameFilePath(static_cast<GameFile>(index));
      const std::string bytes = ReadWholeFile(DataFolder() + "/" + path);
      ASSERT_GE(bytes.size(), 54u) << path;
      EXPECT_EQ(bytes.substr(0, 2), "BM") << path;
      EXPECT_EQ(LittleEndian(bytes, 2, 4), bytes.size()) << path << ": size field";
      const std::uint32_t bits = LittleEndian(bytes, 28, 2);
      EXPECT_TRUE(bits == 24 || bits == 32) << path << ": " << bits << " bits";
      EXPECT_EQ(LittleEndian(bytes, 30, 4), 0u) << path << ": compressed";
    }
  }
}

// The large set: PNG's signature, then the header chunk of an 8-bit RGB picture without interlacing, which the
// game's reader takes row after row.
TEST(PictureFiles, TheLargeSetIsEightBitRgbPng) {
  for (int index = 0; index < GameFileCount; ++index) {
    if (GameFiles[index].scales != GameFileScales::LargeSet) continue;
    const GameFilePathText path = GameFilePathIn(static_cast<GameFile>(index), GameFileSet::Large);
    const std::string bytes = ReadWholeFile(DataFolder() + "/" + path.text);
    ASSERT_GE(bytes.size(), 33u) << path.text;
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << path.text;
    EXPECT_EQ(bytes.substr(12, 4), "IHDR") << path.text;
    EXPECT_EQ(BigEndian(bytes, 16), static_cast<std::uint32_t>(GameFiles[index].width * GameFileLargeScale));
    EXPECT_EQ(BigEndian(bytes, 20), static_cast<std::uint32_t>(GameFiles[index].height * GameFileLargeScale));
    EXPECT_EQ(bytes[24], 8) << path.text << ": bit depth";
    EXPECT_EQ(bytes[25], 2) << path.text << ": colour type RGB";
    EXPECT_EQ(bytes[28], 0) << path.text << ": interlaced";
  }
}

}  // namespace
