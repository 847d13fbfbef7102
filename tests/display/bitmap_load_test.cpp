// Reading pictures: the header's claim is checked before the library sizes anything by it, only a
// regular file is read at all, and a picture is read into its surface with no other copy of it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "display/copy_bitmap.h"
#include "game/screen_layout.h"
#include "platform/screen/surface.h"
#include "platform/test_doors.h"
#include "tests/display/display_fixtures.h"
#include "tests/support/peak_memory.h"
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

// How a test picture is stored: its header, bits a pixel, row order, and bytes left between the headers
// (and palette) and the first row.
struct Storage {
  std::uint32_t infoBytes;
  std::uint16_t bits;
  bool topDown;
  std::uint32_t gap;
};

// The colour the test pictures have at (x, y): every channel varies, never white. At 8 bits a pixel the
// pictures take one of the four colours of their palette.
std::uint32_t PatternColor(int x, int y, std::uint16_t bits) {
  if (bits == 8) return 0x204080u * static_cast<std::uint32_t>((x + 2 * y) % 4 + 1);
  return static_cast<std::uint32_t>((x * 7 + y * 3) & 0xFF) << 16 | static_cast<std::uint32_t>((x * 5) & 0xFF) << 8 |
         static_cast<std::uint32_t>((y * 11 + x) & 0xFF);
}

// A width x height BMP of the pattern, stored as told: blue, green, red (a fourth byte at 32 bits, set
// so that a reader mixing it in would show), rows padded to 4 bytes.
std::string PatternBmp(const Storage& storage, int width, int height) {
  const std::uint32_t paletteBytes = storage.bits == 8 ? 4 * 4 : 0;
  const std::uint32_t rowsAt = 14 + storage.infoBytes + paletteBytes + storage.gap;
  const int pixelBytes = storage.bits / 8;
  const std::size_t stride = (static_cast<std::size_t>(width) * pixelBytes + 3) / 4 * 4;
  std::string bytes(rowsAt + stride * static_cast<std::size_t>(height), '\x5a');
  auto* at = reinterpret_cast<unsigned char*>(bytes.data());
  at[0] = 'B';
  at[1] = 'M';
  PutU32(at + 2, static_cast<std::uint32_t>(bytes.size()));
  PutU32(at + 6, 0);
  PutU32(at + 10, rowsAt);
  PutU32(at + 14, storage.infoBytes);
  if (storage.infoBytes == 12) {
    PutU16(at + 18, static_cast<unsigned>(width));
    PutU16(at + 20, static_cast<unsigned>(height));
    PutU16(at + 22, 1);
    PutU16(at + 24, storage.bits);
  } else {
    PutU32(at + 18, static_cast<std::uint32_t>(width));
    PutU32(at + 22, static_cast<std::uint32_t>(storage.topDown ? -height : height));
    PutU16(at + 26, 1);
    PutU16(at + 28, storage.bits);
    for (int field = 30; field < 54; field += 4) PutU32(at + field, 0);  // no compression, no sizes
    PutU32(at + 46, paletteBytes / 4);
  }
  for (std::uint32_t i = 0; i < paletteBytes / 4; ++i) PutU32(at + 14 + storage.infoBytes + 4 * i, 0x204080u * (i + 1));
  for (int y = 0; y < height; ++y) {
    const int stored = storage.topDown ? y : height - 1 - y;
    unsigned char* row = at + rowsAt + stride * static_cast<std::size_t>(stored);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t color = PatternColor(x, y, storage.bits);
      unsigned char* pixel = row + x * pixelBytes;
      if (storage.bits == 8) {
        pixel[0] = static_cast<unsigned char>((x + 2 * y) % 4);
        continue;
      }
      pixel[0] = static_cast<unsigned char>(color);
      pixel[1] = static_cast<unsigned char>(color >> 8);
      pixel[2] = static_cast<unsigned char>(color >> 16);
      if (pixelBytes == 4) pixel[3] = 0x80;
    }
  }
  return bytes;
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

TEST_F(BitmapLoadTest, EveryStorageReadsToThePicturesColoursFromAnyCorner) {
  struct Case {
    const char* name;
    Storage storage;
  } const cases[] = {
      {"24-bit, rows bottom up", {40, 24, false, 0}},
      {"24-bit, rows top down", {40, 24, true, 0}},
      {"24-bit, the oldest header", {12, 24, false, 0}},
      {"24-bit, rows after a gap", {40, 24, false, 6}},
      {"32-bit, a fourth byte set", {40, 32, false, 0}},
      {"32-bit, rows top down", {40, 32, true, 0}},
      {"8-bit palette, decoded by the library", {40, 8, false, 0}},
  };
  constexpr int Width = 37, Height = 9;  // 37 x 3 bytes: rows padded
  struct Corner {
    int x, y, width, height;  // the corner read from, and the surface read into
  } const corners[] = {{0, 0, Width, Height}, {3, 2, 10, 4}, {30, 5, 12, 6}, {0, 0, Width + 5, Height + 3}};
  constexpr std::uint32_t Untouched = 0x777777;
  for (const Case& c : cases) {
    folder.Write("res/pattern", PatternBmp(c.storage, Width, Height));
    Bitmap* bitmap = BitmapLoad("res/pattern");
    ASSERT_NE(bitmap, nullptr) << c.name;
    EXPECT_EQ(BitmapWidth(*bitmap), Width) << c.name;
    EXPECT_EQ(BitmapHeight(*bitmap), Height) << c.name;
    for (const Corner& corner : corners) {  // each read again from the same bitmap
      Surface target(corner.width, corner.height, 0);
      SurfaceFill(target, Untouched);
      ASSERT_EQ(CopyBitmapToSurface(&target, bitmap, corner.x, corner.y), CopyResult::Copied) << c.name;
      int wrong = 0;
      for (int y = 0; y < corner.height; ++y) {
        for (int x = 0; x < corner.width; ++x) {
          const bool inside = corner.x + x < Width && corner.y + y < Height;
          const std::uint32_t expected = inside ? PatternColor(corner.x + x, corner.y + y, c.storage.bits) : Untouched;
          if (target.Pixel(x, y) != expected && wrong++ == 0) {
            ADD_FAILURE() << c.name << ", from (" << corner.x << ", " << corner.y << "): pixel (" << x << ", " << y
                          << ") is " << std::hex << target.Pixel(x, y) << ", not " << expected;
          }
        }
      }
    }
    Surface* converted = BitmapConvert(*bitmap);
    ASSERT_NE(converted, nullptr) << c.name;
    EXPECT_EQ(converted->Pixel(Width - 1, Height - 1), PatternColor(Width - 1, Height - 1, c.storage.bits)) << c.name;
    delete converted;
    BitmapFree(bitmap);
  }
}

// The largest picture the game loads, the full screen at the largest compose scale, stored as the build
// stores its pictures: on its way into its surface the process's peak grows by that surface alone, not by
// a second copy of the picture (the library's loader's surface of the file's format was 0.75 of it more,
// and a converted copy once more a whole one).
TEST_F(BitmapLoadTest, TheLargestPictureIsHeldOnlyInItsSurfaceOnItsWayIn) {
  constexpr int Width = ScreenWidth * ComposeScaleMax, Height = ScreenHeight * ComposeScaleMax;
  folder.Write("res/large", PatternBmp(Storage{40, 24, false, 0}, Width, Height));
  ASSERT_TRUE(PeakReset());
  const long before = StatusKilobytes("VmHWM:");
  Bitmap* bitmap = BitmapLoad("res/large");
  ASSERT_NE(bitmap, nullptr);
  Surface surface(Width, Height, 0);
  ASSERT_EQ(CopyBitmapToSurface(&surface, bitmap, 0, 0), CopyResult::Copied);
  BitmapFree(bitmap);
  const long grown = StatusKilobytes("VmHWM:") - before;
  const long surfaceKilobytes = static_cast<long>(Width) * Height * 4 / 1024;
  EXPECT_LT(grown, surfaceKilobytes + surfaceKilobytes / 4)
      << "the peak grew by " << grown << " KB for a surface of " << surfaceKilobytes << " KB";
  EXPECT_EQ(surface.Pixel(Width - 1, Height - 1), PatternColor(Width - 1, Height - 1, 24));
  EXPECT_EQ(surface.Pixel(0, 0), PatternColor(0, 0, 24));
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
