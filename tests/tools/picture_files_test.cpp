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

// Every picture row of the table, as the game will load it.
TEST(PictureFiles, LoadAtTheSizesTheTableSays) {
  for (int index = 0; index < GameFileCount; ++index) {
    const GameFileRow& row = GameFiles[index];
    if (row.kind != GameFileKind::Picture) continue;
    const Image image = LoadPicture(static_cast<GameFile>(index));
    ASSERT_FALSE(image.pixels.empty()) << row.path << " does not load with SDL_LoadBMP";
    EXPECT_EQ(image.width, row.width) << row.path << " from " << row.maker;
    EXPECT_EQ(image.height, row.height) << row.path << " from " << row.maker;
  }
}

TEST(PictureFiles, AreUncompressedBitmapsOf24Or32Bits) {
  for (const GameFileRow& c : GameFiles) {
    if (c.kind != GameFileKind::Picture) continue;
    const std::string bytes = ReadWholeFile(DataFolder() + "/" + c.path);
    ASSERT_GE(bytes.size(), 54u) << c.path;
    EXPECT_EQ(bytes.substr(0, 2), "BM") << c.path;
    EXPECT_EQ(LittleEndian(bytes, 2, 4), bytes.size()) << c.path << ": size field";
    const std::uint32_t bits = LittleEndian(bytes, 28, 2);
    EXPECT_TRUE(bits == 24 || bits == 32) << c.path << ": " << bits << " bits";
    EXPECT_EQ(LittleEndian(bytes, 30, 4), 0u) << c.path << ": compressed";
  }
}

}  // namespace
