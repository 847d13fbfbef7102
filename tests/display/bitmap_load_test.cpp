// Reading pictures: the header's claim is checked before the library sizes anything by it, and only a
// regular file is read at all.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "game/screen_layout.h"
#include "platform/screen/surface.h"
#include "tests/display/display_fixtures.h"
#include "tools/little_endian.h"

namespace {

// Peak resident memory of this process so far, in kilobytes.
long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A BMP file claiming width x height, with `pixelBytes` bytes of pixels after its header: the 40-byte
// info header, or the oldest 12-byte one (16-bit sides, 24 bits, no compression).
std::string BmpFile(std::uint32_t infoBytes, std::int32_t width, std::int32_t height, std::uint16_t bits,
                    std::uint32_t compression, std::size_t pixelBytes) {
  const std::uint32_t headerBytes = 14 + infoBytes;
  std::string bytes(headerBytes + pixelBytes, '\0');
  auto* at = reinterpret_cast<unsigned char*>(bytes.data());
  at[0] = 'B';
  at[1] = 'M';
  PutU32(at + 2, static_cast<std::uint32_t>(bytes.size()));
  PutU32(at + 10, headerBytes);
  PutU32(at + 14, infoBytes);
  if (infoBytes == 12) {
    PutU16(at + 18, static_cast<unsigned>(width));
    PutU16(at + 20, static_cast<unsigned>(height));
    PutU16(at + 22, 1);
    PutU16(at + 24, bits);
  } else {
    PutU32(at + 18, static_cast<std::uint32_t>(width));
    PutU32(at + 22, static_cast<std::uint32_t>(height));
    PutU16(at + 26, 1);
    PutU16(at + 28, bits);
    PutU32(at + 30, compression);
  }
  return bytes;
}

std::string BmpClaiming(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t compression,
                        std::size_t pixelBytes) {
  return BmpFile(40, width, height, bits, compression, pixelBytes);
}

std::string CoreBmpClaiming(std::uint16_t width, std::uint16_t height, std::size_t pixelBytes) {
  return BmpFile(12, width, height, 24, 0, pixelBytes);
}

class BitmapLoadTest : public ::testing::Test {
 protected:
  PlayFolder folder;
};

TEST_F(BitmapLoadTest, AHeaderClaimingMoreThanTheGameUsesOrTheFileHoldsIsRefusedBeforeAnyAllocation) {
  struct Case {
    const char* name;
    std::string bytes;
  } const cases[] = {
      {"40000 x 40000 in 154 bytes", BmpClaiming(40000, 40000, 24, 0, 100)},
      {"1 x 2147483647", BmpClaiming(1, 2147483647, 24, 0, 100)},
      {"1 x -2147483648, top down", BmpClaiming(1, -2147483647 - 1, 24, 0, 100)},
      {"10000 x 10000 in 154 bytes (300 MB)", BmpClaiming(10000, 10000, 24, 0, 100)},
      {"8000 x 8000, 8-bit run-length", BmpClaiming(8000, 8000, 8, 1, 100)},
      {"4096 x 4096, 8-bit run-length in 154 bytes", BmpClaiming(4096, 4096, 8, 1, 100)},
      {"4096 x 4096, 32-bit, a compression of no kind", BmpClaiming(4096, 4096, 32, 0x1f000003, 100)},
      {"4097 x 2, the pixels all there", BmpClaiming(4097, 2, 24, 0, 4100 * 3 * 2)},
      {"1024 x 768, 24-bit, one row short", BmpClaiming(1024, 768, 24, 0, 1024 * 3 * 767)},
      {"1024 x 768, 32-bit bit fields in 24-bit room", BmpClaiming(1024, 768, 32, 3, 1024 * 3 * 768)},
      {"-1024 x 768, a negative width", BmpClaiming(-1024, 768, 24, 0, 1024 * 3 * 768)},
      {"1024 x 0", BmpClaiming(1024, 0, 24, 0, 100)},
      {"65535 x 65535, the oldest header", CoreBmpClaiming(65535, 65535, 100)},
      {"1024 x 768, the oldest header, half the pixels", CoreBmpClaiming(1024, 768, 1024 * 3 * 384)},
  };
  for (const Case& c : cases) {
    folder.Write("res/lying", c.bytes);
    const long before = PeakKilobytes();
    Bitmap* bitmap = BitmapLoad("res/lying");
    EXPECT_EQ(bitmap, nullptr) << c.name;
    BitmapFree(bitmap);
    EXPECT_LT(PeakKilobytes() - before, 64 * 1024) << c.name << ": peak memory grew by more than 64 MB";
  }
}

TEST_F(BitmapLoadTest, PicturesOfEveryUsedKindStillLoad) {
  struct Case {
    const char* name;
    int width, height;
    bool topDown;
  } const cases[] = {
      {"full screen", ScreenWidth, ScreenHeight, false},
      {"gem", GemPictureSize, GemPictureSize, false},
      {"the largest side", BitmapLargestSide, 2, false},
      {"top down", 40, 30, true},
  };
  for (const Case& c : cases) {
    Surface picture(c.width, c.height, 0);
    SurfaceFill(picture, 0x336699);
    folder.Save(picture, "res/picture");
    if (c.topDown) {  // rows stored from the top: the height is negative
      std::string bytes = folder.Read("res/picture");
      PutU32(reinterpret_cast<unsigned char*>(bytes.data()) + 22, static_cast<std::uint32_t>(-c.height));
      folder.Write("res/picture", bytes);
    }
    Bitmap* bitmap = BitmapLoad("res/picture");
    ASSERT_NE(bitmap, nullptr) << c.name;
    EXPECT_EQ(BitmapWidth(*bitmap), c.width) << c.name;
    EXPECT_EQ(BitmapHeight(*bitmap), c.height) << c.name;
    BitmapFree(bitmap);
  }
}

TEST_F(BitmapLoadTest, OnlyARegularFileIsReadAndNothingWaits) {
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
  } const cases[] = {
      {"a FIFO nobody writes", [](const std::string& p) { mkfifo(p.c_str(), 0644); }},
      {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
      {"a link to a device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
  };
  for (const Case& c : cases) {
    const std::string path = folder.Path() + "/res/odd";
    std::filesystem::remove_all(path);
    c.make(path);
    const auto start = std::chrono::steady_clock::now();
    Bitmap* bitmap = BitmapLoad(path.c_str());
    EXPECT_EQ(bitmap, nullptr) << c.name;
    BitmapFree(bitmap);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.name;
  }
}

}  // namespace
