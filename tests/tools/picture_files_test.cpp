// The picture files exist, load with SDL_LoadBMP at the sizes the game needs, and are plain uncompressed BMPs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/screen_layout.h"
#include "res_files.h"

namespace {

struct PictureCase {
  const char* name;
  int width;
  int height;
};

const PictureCase pictureCases[] = {
    {"background", ScreenWidth, ScreenHeight},    {"results", ScreenWidth, ScreenHeight},
    {"diamond0", GemPictureSize, GemPictureSize}, {"diamond1", GemPictureSize, GemPictureSize},
    {"diamond2", GemPictureSize, GemPictureSize}, {"diamond3", GemPictureSize, GemPictureSize},
    {"diamond4", GemPictureSize, GemPictureSize}, {"diamond5", GemPictureSize, GemPictureSize},
    {"diamond6", GemPictureSize, GemPictureSize}, {"diamond7", GemPictureSize, GemPictureSize},
    {"mark", MarkPictureSize, MarkPictureSize},
};

std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int count) {
  std::uint32_t v = 0;
  for (int i = count - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

TEST(PictureFiles, LoadAtTheirSizes) {
  for (const auto& c : pictureCases) {
    const Image image = LoadPicture(c.name);
    ASSERT_FALSE(image.pixels.empty()) << c.name << " does not load with SDL_LoadBMP";
    EXPECT_EQ(image.width, c.width) << c.name;
    EXPECT_EQ(image.height, c.height) << c.name;
  }
}

TEST(PictureFiles, AreUncompressedBitmapsOf24Or32Bits) {
  for (const auto& c : pictureCases) {
    const std::string bytes = ReadWholeFile(DataFolder() + "/res/" + c.name);
    ASSERT_GE(bytes.size(), 54u) << c.name;
    EXPECT_EQ(bytes.substr(0, 2), "BM") << c.name;
    EXPECT_EQ(LittleEndian(bytes, 2, 4), bytes.size()) << c.name << ": size field";
    const std::uint32_t bits = LittleEndian(bytes, 28, 2);
    EXPECT_TRUE(bits == 24 || bits == 32) << c.name << ": " << bits << " bits";
    EXPECT_EQ(LittleEndian(bytes, 30, 4), 0u) << c.name << ": compressed";
  }
}

}  // namespace
