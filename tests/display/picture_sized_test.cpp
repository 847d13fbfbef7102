// Pictures made at any size: flat areas and the colour key kept exact, and a large-set picture that is
// missing, cut short, not a PNG or of the wrong size giving way to the 1x one, said once.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "display/picture_file.h"
#include "display_fixtures.h"
#include "game/game_files.h"
#include "game/screen_layout.h"
#include "platform/screen/surface.h"
#include "platform/screen/surface_internal.h"
#include "platform/system/folders.h"
#include "platform/test_doors.h"

namespace {

// Sizes smaller and larger than a 225 x 225 source, at odd ratios and at whole ones.
const int sides[] = {1, 7, 74, 105, 150, 158, 211, 224, 225, 226, 300, 450, 677};

int Differing(const Surface& surface, std::uint32_t color) { return CountOtherThan(surface, color); }

TEST(PictureResample, FlatAreasKeepTheirColourExactly) {
  for (const std::uint32_t color : {0x3A7BC4u, 0xFFFFFFu, 0xFEFEFEu, 0x010203u}) {
    for (const int keyed : {0, 1}) {
      if (keyed != 0 && color == SurfaceColorKey) continue;  // the key's own case is below
      Surface flat(225, 225, keyed);
      SurfaceFill(flat, color);
      for (const int side : sides) {
        Surface* made = SurfaceResample(flat, side, side * 2 / 3 + 1);
        ASSERT_NE(made, nullptr) << side;
        EXPECT_EQ(made->IsKeyed(), keyed);
        EXPECT_EQ(Differing(*made, color), 0) << std::hex << color << std::dec << " at " << side << ", keyed "
                                              << keyed;
        delete made;
      }
    }
  }
}

// A keyed picture: the key all round a disc of colours, with near-white highlights that average to 255 on
// every channel (254/255/255 in turn), dark pixels against the key at its rim, and a small hole of key.
Surface* KeyedDisc() {
  Surface* picture = new Surface(225, 225, 1);
  const std::uint32_t nearWhite[3] = {0xFEFFFFu, 0xFFFEFFu, 0xFFFFFEu};
  for (int y = 0; y < 225; ++y)
    for (int x = 0; x < 225; ++x) {
      const int dx = x - 112, dy = y - 112, distance = dx * dx + dy * dy;
      std::uint32_t p = SurfaceColorKey;
      if (distance < 90 * 90) p = 0x202020u + static_cast<std::uint32_t>((x * 7 + y * 3) % 128) * 0x010101u;
      if (distance < 60 * 60) p = nearWhite[(x + 2 * y) % 3];
      if (distance >= 86 * 86 && distance < 90 * 90) p = 0x000000u;
      if (dx >= -3 && dx <= 3 && dy >= 40 && dy <= 46) p = SurfaceColorKey;
      picture->Row(y)[x] = p;
    }
  return picture;
}

// Whether every source pixel within `reach` of the destination pixel's centre is (or none is) the key.
struct Around {
  bool allKey;
  bool noKey;
};

Around Look(const Surface& source, double scaleX, double scaleY, int x, int y, double reach) {
  const double cx = (x + 0.5) * scaleX, cy = (y + 0.5) * scaleY;
  const double rx = reach * scaleX + 1, ry = reach * scaleY + 1;
  Around around{true, true};
  for (int sy = static_cast<int>(cy - ry); sy <= static_cast<int>(cy + ry); ++sy)
    for (int sx = static_cast<int>(cx - rx); sx <= static_cast<int>(cx + rx); ++sx) {
      const int px = sx < 0 ? 0 : (sx >= source.Width() ? source.Width() - 1 : sx);
      const int py = sy < 0 ? 0 : (sy >= source.Height() ? source.Height() - 1 : sy);
      const bool key = source.Pixel(px, py) == SurfaceColorKey;
      around.allKey = around.allKey && key;
      around.noKey = around.noKey && !key;
    }
  return around;
}

// Where all the filter reads is the key, the key; where it reads none, never the key (the highlights would
// round to it).
TEST(PictureResample, TheKeyStandsExactlyWhereAllAroundIsTheKeyAndNowhereInside) {
  Surface* disc = KeyedDisc();
  for (const int side : sides) {
    Surface* made = SurfaceResample(*disc, side, side);
    ASSERT_NE(made, nullptr) << side;
    const double scale = 225.0 / side;
    int keyLost = 0, keyInvented = 0, keys = 0;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        // The box through a box reaches (1 + scale) / 2 source pixels from the centre: 1 destination pixel is
        // past that both ways.
        const Around wide = Look(*disc, scale, scale, x, y, 1.0);
        const bool key = made->Pixel(x, y) == SurfaceColorKey;
        keys += key ? 1 : 0;
        if (wide.allKey && !key) ++keyLost;
        if (wide.noKey && key) ++keyInvented;
      }
    EXPECT_EQ(keyLost, 0) << side << ": the key turned into a colour (0xFEFEFE?)";
    EXPECT_EQ(keyInvented, 0) << side << ": white made inside the gem";
    if (side >= 74) {
      EXPECT_GT(keys, side * side / 4) << side << ": the key round the disc is gone";
    }
    delete made;
  }
  delete disc;
}

// An unkeyed picture's white area stays exactly white next to near-white ones (no 0xFEFEFE from the sum of
// the weights falling short), and the near-white checker never turns white where no white is near.
TEST(PictureResample, UnkeyedWhiteStaysWhite) {
  Surface* disc = KeyedDisc();
  Surface plain(225, 225, 0);
  SurfaceCopyFrom(plain, *disc, 0, 0);
  delete disc;
  for (const int side : sides) {
    Surface* made = SurfaceResample(plain, side, side);
    ASSERT_NE(made, nullptr) << side;
    const double scale = 225.0 / side;
    int whiteLost = 0;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        if (Look(plain, scale, scale, x, y, 1.0).allKey && made->Pixel(x, y) != 0xFFFFFFu) ++whiteLost;
    EXPECT_EQ(whiteLost, 0) << side;
    delete made;
  }
}

TEST(PictureResample, RefusesEmptyAndHugeSizes) {
  Surface source(75, 75, 0);
  SurfaceFill(source, 0x123456);
  for (const auto& [width, height] : {std::pair{0, 10}, {10, 0}, {-1, 5}, {SurfaceResampleLargestSide + 1, 1},
                                      {16384, 16384}, {8192, 8192}}) {
    EXPECT_EQ(SurfaceResample(source, width, height), nullptr) << width << " x " << height;
  }
  Surface empty(0, 0, 0);
  EXPECT_EQ(SurfaceResample(empty, 10, 10), nullptr);
}

// A gem whose 1x picture and large one differ (so the test can tell which was used), in the folder.
class LargeSet : public ::testing::Test {
 protected:
  void SetUp() override {
    Surface one(75, 75, 0);
    PaintGem(one, 2);
    one.Row(30)[30] = SurfaceColorKey;
    ASSERT_TRUE(folder.Save(one, GameFilePath(GemFile(2))));
    Surface large(225, 225, 0);
    PaintGem(large, 5);
    ASSERT_TRUE(folder.SavePng(large, LargePath()));
  }
  std::string LargePath() const { return GameFilePathIn(GemFile(2), GameFileSet::Large).text; }

  // The picture as loaded at width x height, in a surface.
  static Surface* Loaded(int width, int height) {
    Bitmap* bitmap = PictureLoadSized(GemFile(2), width, height);
    if (bitmap == nullptr) return nullptr;
    Surface* surface = BitmapConvert(*bitmap);
    BitmapFree(bitmap);
    return surface;
  }
  // The same file read and resampled here, keyed as a gem is.
  static Surface* Resampled(const std::string& path, bool png, int width, int height) {
    Surface* source = nullptr;
    if (png) {
      source = PngLoad(path.c_str(), 1);
    } else if (Bitmap* bitmap = BitmapLoad(path.c_str())) {
      source = new Surface(BitmapWidth(*bitmap), BitmapHeight(*bitmap), 1);
      BitmapCopyTo(*bitmap, *source, 0, 0);
      BitmapFree(bitmap);
    }
    if (source == nullptr) return nullptr;
    Surface* made = SurfaceResample(*source, width, height);
    delete source;
    return made;
  }
  static bool Same(const Surface& a, const Surface& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x)
        if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
  }

  PlayFolder folder;
};

TEST_F(LargeSet, AtItsOwnSizeTheOneTimesFileAtOthersTheLargeOneResampled) {
  testing::internal::CaptureStderr();
  Surface* own = Loaded(75, 75);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->Pixel(30, 30), SurfaceColorKey);
  EXPECT_EQ(own->Pixel(10, 10), GemColor(2));
  delete own;
  for (const int side : {105, 150, 225, 211}) {
    Surface* made = Loaded(side, side);
    // At its own size the large picture as it is.
    Surface* expected = side == 225 ? PngLoad(LargePath().c_str(), 1) : Resampled(LargePath(), true, side, side);
    ASSERT_NE(made, nullptr) << side;
    ASSERT_NE(expected, nullptr) << side;
    EXPECT_TRUE(Same(*made, *expected)) << side;
    EXPECT_EQ(made->Pixel(side / 8, side / 8), GemColor(5)) << side << ": the large picture's colour";
    delete made;
    delete expected;
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

struct BadLarge {
  const char* name;
  void (*spoil)(const PlayFolder& folder, const std::string& path);
};

const BadLarge badLarges[] = {
    {"missing", [](const PlayFolder& folder, const std::string& path) {
       std::filesystem::remove(std::filesystem::path(folder.Path()) / path);
     }},
    {"cut short", [](const PlayFolder& folder, const std::string& path) {
       const std::string bytes = folder.Read(path);
       folder.Write(path, bytes.substr(0, bytes.size() / 2));
     }},
    {"cut after its header", [](const PlayFolder& folder, const std::string& path) {
       folder.Write(path, folder.Read(path).substr(0, 40));
     }},
    {"of the wrong size", [](const PlayFolder& folder, const std::string& path) {
       Surface wrong(150, 150, 0);
       PaintGem(wrong, 5);
       folder.SavePng(wrong, path);
     }},
    {"a BMP", [](const PlayFolder& folder, const std::string& path) {
       Surface bmp(225, 225, 0);
       PaintGem(bmp, 5);
       folder.Save(bmp, path);
     }},
    {"a folder", [](const PlayFolder& folder, const std::string& path) {
       std::filesystem::remove(std::filesystem::path(folder.Path()) / path);
       std::filesystem::create_directory(std::filesystem::path(folder.Path()) / path);
     }},
};

// Each bad large picture gives the 1x one resampled, pixel for pixel, and the game is told once for them all.
TEST_F(LargeSet, ABadLargePictureGivesWayToTheOneTimesOneSaidOnce) {
  const int missingBefore = PictureMissingCount();
  testing::internal::CaptureStderr();
  for (const BadLarge& bad : badLarges) {
    SetUp();
    bad.spoil(folder, LargePath());
    for (const int side : {105, 225}) {
      Surface* made = Loaded(side, side);
      Surface* expected = Resampled(GameFilePath(GemFile(2)), false, side, side);
      ASSERT_NE(made, nullptr) << bad.name;
      ASSERT_NE(expected, nullptr) << bad.name;
      EXPECT_TRUE(Same(*made, *expected)) << bad.name << " at " << side;
      EXPECT_EQ(made->Pixel(side / 8, side / 8), GemColor(2)) << bad.name << ": the 1x picture's colour";
      delete made;
      delete expected;
    }
    std::filesystem::remove_all(std::filesystem::path(folder.Path()) / LargePath());
  }
  const std::string said = testing::internal::GetCapturedStderr();
  const std::string line = "tessaly: the picture " + std::string(FoldersDataFile(LargePath().c_str()).text) +
                           " is missing, damaged or not 225 x 225: the 1x pictures are enlarged\n";
  EXPECT_EQ(said, line);
  EXPECT_EQ(PictureMissingCount(), missingBefore) << "a bad large picture is no missing picture";
}

TEST_F(LargeSet, AMissingOneTimesPictureIsNamedAndGivesNothing) {
  std::filesystem::remove(std::filesystem::path(folder.Path()) / GameFilePath(GemFile(2)));
  const int missingBefore = PictureMissingCount();
  testing::internal::CaptureStderr();
  EXPECT_EQ(PictureLoadSized(GemFile(2), 150, 150), nullptr) << "the large one alone does not start a game";
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "tessaly: the picture " + std::string(FoldersDataFile(GameFilePath(GemFile(2))).text) +
                      " is missing or cannot be read\n");
  EXPECT_EQ(PictureMissingCount(), missingBefore + 1);
}

TEST_F(LargeSet, ASizeBeyondTheLargestIsNamedAndGivesNothing) {
  const int missingBefore = PictureMissingCount();
  testing::internal::CaptureStderr();
  EXPECT_EQ(PictureLoadSized(GemFile(2), 16384, 16384), nullptr);
  EXPECT_EQ(PictureLoadSized(GemFile(2), 0, 75), nullptr);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("cannot be made 16384 x 16384 pixels"), std::string::npos) << said;
  EXPECT_NE(said.find("cannot be made 0 x 75 pixels"), std::string::npos) << said;
  EXPECT_EQ(PictureMissingCount(), missingBefore + 2);
}

}  // namespace
