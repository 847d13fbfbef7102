// The picture files exist, load with SDL_LoadBMP at the sizes the game needs, and are plain uncompressed BMPs.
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

// Every picture row of the table at every scale it has, as the game will load it: k times the 1x size at k.
TEST(PictureFiles, LoadAtTheSizesTheTableSays) {
  for (int index = 0; index < GameFileCount; ++index) {
    const GameFileRow& row = GameFiles[index];
    if (row.kind != GameFileKind::Picture) continue;
    const GameFile file = static_cast<GameFile>(index);
    for (int scale = 1; scale <= GameFileScaleCount(row); ++scale) {
      const GameFileScaledPath path = GameFilePathAt(file, scale);
      const Image image = LoadPicture(file, scale);
      ASSERT_FALSE(image.pixels.empty()) << path.text << " does not load with SDL_LoadBMP";
      const int times = row.scales == GameFileScales::AllScales ? scale : 1;
      EXPECT_EQ(image.width, row.width * times) << path.text << " from " << row.maker;
      EXPECT_EQ(image.height, row.height * times) << path.text << " from " << row.maker;
    }
  }
}

TEST(PictureFiles, AreUncompressedBitmapsOf24Or32Bits) {
  for (int index = 0; index < GameFileCount; ++index) {
    if (GameFiles[index].kind != GameFileKind::Picture) continue;
    for (int scale = 1; scale <= GameFileScaleCount(GameFiles[index]); ++scale) {
      const GameFileScaledPath path = GameFilePathAt(static_cast<GameFile>(index), scale);
      const std::string bytes = ReadWholeFile(DataFolder() + "/" + path.text);
      ASSERT_GE(bytes.size(), 54u) << path.text;
      EXPECT_EQ(bytes.substr(0, 2), "BM") << path.text;
      EXPECT_EQ(LittleEndian(bytes, 2, 4), bytes.size()) << path.text << ": size field";
      const std::uint32_t bits = LittleEndian(bytes, 28, 2);
      EXPECT_TRUE(bits == 24 || bits == 32) << path.text << ": " << bits << " bits";
      EXPECT_EQ(LittleEndian(bytes, 30, 4), 0u) << path.text << ": compressed";
    }
  }
}

}  // namespace
