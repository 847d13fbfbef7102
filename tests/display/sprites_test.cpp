// Gems, the selection mark, the full-screen pictures and the copy of a picture into a surface.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "display/copy_bitmap.h"
#include "display/picture_file.h"
#include "display/display_device.h"
#include "display/full_screen_picture.h"
#include "display/gem_sprites.h"
#include "display/picture_file.h"
#include "display/selection_mark.h"
#include "display_fixtures.h"
#include "game/game_files.h"
#include "game/screen_layout.h"
#include "platform/screen/surface.h"
#include "platform/screen/surface_internal.h"
#include "platform/test_doors.h"

namespace {

// Draws pictures into a back buffer and reads the pixels back, checking which ones change, what
// colour they take and what stays as it was. A typical test paints a picture in memory, saves it
// into the fixture's folder and has a sprite class load it again, so the file must be written
// before the sprite object is constructed. The back buffer starts filled with Background, so a
// drawn pixel can be counted, and cases that share the buffer refill it first. The scaled copy
// tests at the end need neither folder nor device: they work on surfaces alone.
class SpritesTest : public ::testing::Test {
 protected:
  // No window is opened: Create alone gives the back buffer, and the tests read it directly
  // without presenting it.
  void SetUp() override {
    device.Create();
    SurfaceFill(*device.backBuffer, Background);
  }
  void TearDown() override { device.Release(); }

  // Declared ahead of the device, so the folder is constructed first and outlives it.
  PlayFolder folder;
  DisplayDevice device;
};

TEST_F(SpritesTest, WhiteIsSkippedAndAlmostWhiteIsDrawn) {
  Surface picture(75, 75, 0);
  PaintGem(picture, 3);
  // Three single pixels try the key at its limit. Only a pixel with all three channels at 255 is
  // skipped; one channel lower by one, red in the second and blue in the third, makes it opaque.
  picture.Row(10)[10] = 0xFFFFFF;
  picture.Row(20)[20] = 0xFEFFFF;  // red 254, green 255, blue 255
  picture.Row(30)[30] = 0xFFFFFE;
  ASSERT_TRUE(folder.Save(picture, GameFilePath(GemFile(3))));
  GemSprites sprites(device);
  struct Case {
    const char* name;
    int size;
  } cases[] = {{"one to one (74 x 74)", 74}, {"enlarged to a cell (75 x 75)", 75}};
  // The same positions serve both sizes. Enlarged, pixel x shows source column floor((2x + 1) * 74
  // / 150), so 10, 20 and 30 still come from 10, 20 and 30 (21 * 74 / 150 = 10.36). Pixel 40 comes
  // from 39, which is plain gem colour as well.
  for (const Case& c : cases) {
    SurfaceFill(*device.backBuffer, Background);
    sprites.Draw(3, 100, 200, c.size, c.size);
    EXPECT_EQ(device.backBuffer->Pixel(110, 210), Background) << c.name << ": white shows the background";
    EXPECT_EQ(device.backBuffer->Pixel(120, 220), 0xFEFFFFu) << c.name << ": (254, 255, 255) is drawn";
    EXPECT_EQ(device.backBuffer->Pixel(130, 230), 0xFFFFFEu) << c.name << ": (255, 255, 254) is drawn";
    EXPECT_EQ(device.backBuffer->Pixel(140, 240), GemColor(3)) << c.name;
  }
  sprites.Release();
}

// At a scale s the game makes each gem once at round(75 s) pixels (PictureLoadSized, from the build's
// art), and one drawn at its shown size is exactly that picture's top-left square, the key showing the
// frame: at 1x the 1x file as it is, at 3x and at the scales of 1920 x 1080 and 800 x 600 the made one.
TEST_F(SpritesTest, AGemDrawnAtItsShownSizeIsThePictureMadeForTheScale) {
  // The pictures are looked for in the play folder, so the built art has to be there before any
  // sprite is made. Without overwrite_existing the copy would throw on a file that is already in
  // place.
  std::filesystem::copy(std::filesystem::path(TESSALY_BUILD_DATA_FOLDER) / "res",
                        std::filesystem::path(folder.Path()) / "res",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  // A scale is number / unit. For 1080 / 768 a 75 pixel picture becomes 105 (105.47 rounded), and
  // for 800 / 1024 it becomes 59 (58.59 rounded).
  const ScreenScale scales[] = {{1, 1}, {3, 1}, {1080, 768}, {800, 1024}};
  for (const ScreenScale s : scales) {
    DisplayDevice large;
    // A device of its own for each scale. The sprites are constructed from it, because their
    // pictures are made for the scale of the device they draw on.
    large.Create(s);
    GemSprites sprites(large);
    const std::string at = std::to_string(s.number) + "/" + std::to_string(s.unit);
    for (int kind = 0; kind < GemKindCount; ++kind) {
      SurfaceFill(*large.backBuffer, Background);
      // Drawn at a logical place whose mapped size is the shown square's.
      const int left = BoardOriginX + CellSize * 3, top = BoardOriginY + CellSize * 2;
      const int side = ScreenScaleSize(s, GemShownSize);
      // The comparison below starts at this rectangle's corner and covers side x side pixels, so
      // the two asserts that follow must hold first: a square mapped one pixel larger or smaller
      // would be resampled and no longer match the made picture.
      const SurfaceRect mapped = large.Map(SurfaceRect{left, top, left + GemShownSize, top + GemShownSize});
      ASSERT_EQ(mapped.right - mapped.left, side) << at;
      ASSERT_EQ(mapped.bottom - mapped.top, side) << at;
      sprites.Draw(kind, left, top, GemShownSize, GemShownSize);
      const int picture = ScreenScaleSize(s, GemPictureSize);
      Bitmap* bitmap = PictureLoadSized(GemFile(kind), picture, picture);
      ASSERT_NE(bitmap, nullptr) << kind << " at " << at;
      Surface* made = BitmapConvert(*bitmap);
      // The converted surface is read after the bitmap is freed, so it must hold its own pixels.
      // It belongs to the test, which deletes it after the comparison.
      BitmapFree(bitmap);
      ASSERT_NE(made, nullptr);
      ASSERT_EQ(made->Width(), picture);
      int differing = 0, drawn = 0;
      for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
          const std::uint32_t source = made->Pixel(x, y);
          // White in the made picture is the key, so the frame's own colour is expected there.
          const std::uint32_t expected = source == 0xFFFFFFu ? Background : source;
          differing += large.backBuffer->Pixel(mapped.left + x, mapped.top + y) != expected ? 1 : 0;
          // Counts the opaque source pixels, because the comparison alone would also pass for an
          // all-white picture of which nothing is drawn. At side 74 more than 1369 of the 5476
          // pixels must be opaque.
          drawn += source != 0xFFFFFFu ? 1 : 0;
        }
      delete made;
      EXPECT_EQ(differing, 0) << "gem " << kind << " at " << at;
      EXPECT_GT(drawn, side * side / 4) << "gem " << kind << " at " << at << ": hardly anything drawn";
    }
    sprites.Release();
    large.Release();
  }
}

TEST_F(SpritesTest, OnlyTheTopLeft74SquareIsShownEnlargedToTheCell) {
  Surface picture(75, 75, 0);
  PaintGem(picture, 0);
  // Marks the last visible column and row and leaves index 74 as PaintGem painted it. The row is
  // written second, so the corner (73, 73) ends up 0x0000BB; the checks below stay away from it.
  for (int i = 0; i < 74; ++i) {
    picture.Row(i)[73] = 0x0000AA;  // the last column that may show
    picture.Row(73)[i] = 0x0000BB;  // the last row that may show
  }
  ASSERT_TRUE(folder.Save(picture, GameFilePath(GemFile(0))));
  GemSprites sprites(device);
  // Enlarging 74 to 75 repeats one source pixel along each axis. Offset 74 takes floor(149 * 74 /
  // 150) = 73, so the marked column and row land on the last pixels of the drawn square, and
  // source index 74 is never reached.
  sprites.Draw(0, 265, 9, 75, 75);
  int neverShown = 0;
  for (int y = 9; y < 84; ++y) {
    for (int x = 265; x < 340; ++x) neverShown += device.backBuffer->Pixel(x, y) == NeverShown ? 1 : 0;
  }
  EXPECT_EQ(neverShown, 0) << "the 75th column and row of the picture appeared";
  EXPECT_EQ(device.backBuffer->Pixel(265 + 74, 9 + 10), 0x0000AAu) << "column 73 ends the drawn square";
  EXPECT_EQ(device.backBuffer->Pixel(265 + 10, 9 + 74), 0x0000BBu) << "row 73 ends the drawn square";
  EXPECT_EQ(device.backBuffer->Pixel(265, 9), GemColor(0));
  EXPECT_EQ(device.backBuffer->Pixel(340, 9), Background) << "nothing right of the 75 x 75 square";
  EXPECT_EQ(device.backBuffer->Pixel(265, 84), Background) << "nothing below the 75 x 75 square";
  // No pixel of this picture is white, so all 5625 pixels of the square must have changed. A
  // smaller count would mean a gap, a larger one a write outside.
  EXPECT_EQ(CountOtherThan(*device.backBuffer, Background), 75 * 75);
  sprites.Release();
}

// A destination that does not fit is refused whole, not clipped: 950 + 75 = 1025 is one past the
// width and draws 0 pixels, while 949 + 75 = 1024 and 693 + 75 = 768 just fit and draw all 5625.
// In the far row left + width would be 4000000000, more than a 32-bit int holds, so the bounds
// check must not rely on that sum being right.
TEST_F(SpritesTest, DestinationsPastAnyEdgeOrEmptyDrawNothing) {
  SaveGems(folder);
  GemSprites sprites(device);
  struct Case {
    const char* name;
    int left, top, width, height;
    int drawn;  // pixels that change
  } cases[] = {
      {"left edge below 0", -1, 100, 75, 75, 0},
      {"top edge below 0", 100, -1, 75, 75, 0},
      {"right edge beyond 1024", 950, 100, 75, 75, 0},
      {"bottom edge beyond 768", 100, 694, 75, 75, 0},
      {"far past every edge", 2000000000, 2000000000, 2000000000, 2000000000, 0},
      {"no width", 100, 100, 0, 75, 0},
      {"no height", 100, 100, 75, 0, 0},
      {"negative size", 100, 100, -75, -75, 0},
      {"touching the right and bottom edges", 949, 693, 75, 75, 75 * 75},
      {"touching the left and top edges", 0, 0, 10, 10, 10 * 10},
  };
  for (const Case& c : cases) {
    SurfaceFill(*device.backBuffer, Background);
    sprites.Draw(5, c.left, c.top, c.width, c.height);
    EXPECT_EQ(CountOtherThan(*device.backBuffer, Background), c.drawn) << c.name;
  }
  SurfaceFill(*device.backBuffer, Background);
  // 8 and -1 lie just past the two ends of the valid kinds. The destination itself is good, so
  // only the check of the kind can stop these draws.
  sprites.Draw(8, 0, 0, 75, 75);
  sprites.Draw(-1, 0, 0, 75, 75);
  EXPECT_EQ(CountOtherThan(*device.backBuffer, Background), 0) << "a kind outside 0..7 draws nothing";
  sprites.Release();
}

// The mark's corner is one pixel up and left of its cell, at origin + 75 * cell - 1. With the
// origin at (265, 9), column 9 gives 265 + 675 - 1 = 939 and row 9 gives 9 + 675 - 1 = 683.
TEST_F(SpritesTest, SelectionMarkReachesOnePixelPastTheCell) {
  constexpr int Last = MarkPictureSize - 1;
  Surface mark(MarkPictureSize, MarkPictureSize, 0);
  SurfaceFill(mark, 0xFFFFFF);
  // Paints a frame one pixel wide and leaves the middle white, so that only the frame is opaque.
  for (int i = 0; i < MarkPictureSize; ++i)
    mark.Row(0)[i] = mark.Row(Last)[i] = mark.Row(i)[0] = mark.Row(i)[Last] = 0xAA2200;
  ASSERT_TRUE(folder.Save(mark, GameFilePath(GameFile::Mark)));
  SelectionMark selection(device);
  // The top-left corners worked out by hand, so that the layout itself is checked once too.
  struct Case {
    const char* name;
    int column, row, x, y;
  } cases[] = {
      {"column 9, row 9", 9, 9, 939, 683}, {"column 0, row 0", 0, 0, 264, 8}, {"column 3, row 5", 3, 5, 489, 383}};
  for (const Case& c : cases) {
    SurfaceFill(*device.backBuffer, Background);
    selection.Draw(BoardOriginX, BoardOriginY, c.column, c.row);
    EXPECT_EQ(device.backBuffer->Pixel(c.x, c.y), 0xAA2200u) << c.name << ": top-left corner";
    EXPECT_EQ(device.backBuffer->Pixel(c.x + Last, c.y + Last), 0xAA2200u) << c.name << ": bottom-right corner";
    EXPECT_EQ(device.backBuffer->Pixel(c.x + Last / 2, c.y + Last / 2), Background)
        << c.name << ": white middle lets through";
    // A square frame of side n has 4 * (n - 1) pixels, since each corner belongs to two sides: for
    // n = 3 that is 8, not 12.
    EXPECT_EQ(CountOtherThan(*device.backBuffer, Background), 4 * Last) << c.name << ": the frame alone";
  }
  selection.Release();
}

TEST_F(SpritesTest, MissingPicturesLeaveTheirSurfacesAndTheGameGoesOn) {
  GemSprites sprites(device);  // no gem, mark or background file
  SelectionMark selection(device);
  FullScreenPicture background(device, GameFile::Background);
  // A file that cannot be loaded still yields a surface, so a null pointer here means released,
  // not missing.
  for (Surface* surface : sprites.surfaces) ASSERT_NE(surface, nullptr);
  background.Draw();
  EXPECT_EQ(CountOtherThan(*device.backBuffer, 0), 0) << "a missing background draws its black surface";
  // These two draws have no pixel check: the point is that drawing from surfaces without a loaded
  // picture returns normally.
  sprites.Draw(2, 10, 10, 75, 75);
  selection.Draw(BoardOriginX, BoardOriginY, 0, 0);
  background.Release();
  selection.Release();
  sprites.Release();
}

TEST_F(SpritesTest, FullScreenPictureCoversTheBackBufferAndReleasesOnce) {
  Surface picture(ScreenWidth, ScreenHeight, 0);
  for (int y = 0; y < ScreenHeight; ++y) {
    // Each pixel gets a value of its own: a row spans at most 1023 * 3 = 3069, less than the 5000
    // between rows, and the largest value, 3838069, fits in 24 bits, so the mask cuts nothing. A
    // picture shifted by one pixel or one row would therefore differ.
    for (int x = 0; x < ScreenWidth; ++x) picture.Row(y)[x] = static_cast<std::uint32_t>(x * 3 + y * 5000) & 0xFFFFFF;
  }
  ASSERT_TRUE(folder.Save(picture, GameFilePath(GameFile::Background)));
  FullScreenPicture background(device, GameFile::Background);
  background.Draw();
  int differing = 0;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) differing += device.backBuffer->Pixel(x, y) != picture.Pixel(x, y) ? 1 : 0;
  }
  EXPECT_EQ(differing, 0);
  background.Release();
  EXPECT_EQ(background.surface, nullptr);
  // Release clears the pointer, and that is what lets this second call find nothing left to free.
  background.Release();
  EXPECT_EQ(background.surface, nullptr) << "a second release does nothing";
}

TEST_F(SpritesTest, SpriteReleasesClearTheirPointers) {
  GemSprites sprites(device);
  SelectionMark selection(device);
  sprites.Release();
  selection.Release();
  for (Surface* surface : sprites.surfaces) EXPECT_EQ(surface, nullptr);
  EXPECT_EQ(selection.surface, nullptr);
  sprites.Release();  // a second release must not free again
  selection.Release();
  // After Release the pointers are null, so both Draw calls must test for that before reading a
  // picture. The buffer still holds the fill from SetUp, so a single drawn pixel would be counted.
  sprites.Draw(0, 0, 0, 75, 75);
  selection.Draw(BoardOriginX, BoardOriginY, 0, 0);
  EXPECT_EQ(CountOtherThan(*device.backBuffer, Background), 0) << "released sprites draw nothing";
}

// The picture is wider than the target (80 against 75) and lower (60 against 75), so one copy
// shows both the cut at the right edge and the rows left alone below.
TEST_F(SpritesTest, CopyBitmapToSurfaceAnswersForEveryCase) {
  Surface picture(80, 60, 0);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 80; ++x) picture.Row(y)[x] = static_cast<std::uint32_t>(x << 8 | y);
  }
  ASSERT_TRUE(folder.Save(picture, "picture"));
  Bitmap* bitmap = BitmapLoad("picture");
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(BitmapLoad("no such picture"), nullptr);

  Surface target(75, 75, 1);
  Surface busy(75, 75, 1);
  // Opens access and keeps it open through the loop, so the copy into this surface is turned away.
  // The matching EndAccess comes after the last case.
  ASSERT_TRUE(busy.BeginAccess());
  struct Case {
    const char* name;
    Surface* surface;
    const Bitmap* bitmap;
    std::int32_t failConversion;
    CopyResult result;
    const char* diagnostic;
  } cases[] = {
      {"no bitmap", &target, nullptr, 0, CopyResult::Failed, ""},
      {"no surface", nullptr, bitmap, 0, CopyResult::Failed, ""},
      {"surface being written", &busy, bitmap, 0, CopyResult::SurfaceUnavailable, ""},
      {"conversion fails", &target, bitmap, 1, CopyResult::ConversionFailed, "createcompatible dc failed\n"},
      {"copied", &target, bitmap, 0, CopyResult::Copied, ""},
  };
  // The successful row stands last on purpose: the checks after the loop read what it left in the
  // target.
  for (const Case& c : cases) {
    // Refilled for each row, so a copy seen afterwards was made by this row. The grey also differs
    // from the picture's pixel (0, 0), which is 0.
    SurfaceFill(target, 0x777777);
    // Set just before the copy and put back to 0 right after it, so the forced failure touches
    // neither the loading above nor the next row.
    BitmapFailConversions(c.failConversion);
    ::testing::internal::CaptureStderr();
    const CopyResult result = CopyBitmapToSurface(c.surface, c.bitmap, 0, 0);
    const std::string diagnostic = ::testing::internal::GetCapturedStderr();
    BitmapFailConversions(0);
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(diagnostic, c.diagnostic) << c.name;
    const bool copied = target.Pixel(70, 50) == picture.Pixel(70, 50) && target.Pixel(0, 0) == picture.Pixel(0, 0);
    EXPECT_EQ(copied, c.result == CopyResult::Copied) << c.name;
  }
  // A picture smaller than the surface fills what it covers; the rest keeps what it held.
  EXPECT_EQ(target.Pixel(74, 20), picture.Pixel(74, 20));
  EXPECT_EQ(target.Pixel(20, 70), 0x777777u);
  busy.EndAccess();
  BitmapFree(bitmap);
}

}  // namespace

namespace {

// A picture whose every pixel differs, with some white: any sampling slip shows.
void PaintPattern(Surface& picture) {
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      // White falls on each diagonal where x + y divides by 9. The other pixels carry x in red and
      // y in green, so they are distinct for sizes up to 256 and, with blue fixed at 0x33, are
      // never white by accident.
      picture.Row(y)[x] = (x + y) % 9 == 0 ? 0xFFFFFF : static_cast<std::uint32_t>(x << 16 | y << 8 | 0x33);
    }
  }
}

// The two pictures have equal pixels but only one is prepared, so the second blit shows what the
// plain loop gives. A prepared copy is found by its source part and its size together, which is
// why asking for 76 x 76 gives null.
TEST(ScaledBlitTest, APreparedScalingDrawsWhatTheLoopDrawsAndIsDroppedOnceThePictureChanges) {
  Surface picture(75, 75, 1);
  PaintPattern(picture);
  Surface plain(75, 75, 1);
  PaintPattern(plain);
  ASSERT_TRUE(picture.PrepareScaled(SurfaceRect{0, 0, 74, 74}, 75, 75));
  ASSERT_NE(picture.Prepared(SurfaceRect{0, 0, 74, 74}, 75, 75), nullptr);
  EXPECT_EQ(picture.Prepared(SurfaceRect{0, 0, 74, 74}, 76, 76), nullptr) << "another size is not prepared";
  Surface a(200, 200, 0);
  Surface b(200, 200, 0);
  SurfaceFill(a, Background);
  SurfaceFill(b, Background);
  // The destination runs from 10 to 85 and from 20 to 95, exactly the 75 x 75 that was prepared;
  // another size would not use the prepared copy.
  ASSERT_TRUE(SurfaceBlitScaled(a, SurfaceRect{10, 20, 85, 95}, picture, SurfaceRect{0, 0, 74, 74}));
  ASSERT_TRUE(SurfaceBlitScaled(b, SurfaceRect{10, 20, 85, 95}, plain, SurfaceRect{0, 0, 74, 74}));
  int differing = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) differing += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
  }
  EXPECT_EQ(differing, 0) << "the prepared copy differs from the scaling loop";
  EXPECT_EQ(a.Pixel(10, 20), Background) << "white (0, 0) is skipped in the prepared copy as well";

  // Filling changes the pixels, which drops the prepared copy. The next blit must then read the
  // picture itself: (10, 20), left as Background before, now takes the new colour.
  SurfaceFill(picture, 0x445566);
  EXPECT_EQ(picture.Prepared(SurfaceRect{0, 0, 74, 74}, 75, 75), nullptr) << "stale after a change";
  SurfaceBlitScaled(a, SurfaceRect{10, 20, 85, 95}, picture, SurfaceRect{0, 0, 74, 74});
  EXPECT_EQ(a.Pixel(10, 20), 0x445566u) << "a changed picture is drawn as it now is";
}

// Drawn by its runs of opaque pixels, a keyed picture shows what the plain scaling loop shows, at every
// scale, from any part of it, wherever it lands; once its pixels change the runs are no longer used.
TEST(ScaledBlitTest, ScalingByRunsDrawsWhatTheLoopDrawsAtEverySize) {
  Surface picture(75, 75, 1);
  PaintPattern(picture);
  for (int x = 20; x < 40; ++x) picture.Row(30)[x] = 0xFFFFFF;  // a row with a long hole
  for (int y = 0; y < 75; ++y) picture.Row(y)[74] = 0xFFFFFF;   // a white last column
  Surface plain(75, 75, 1);
  // The plain copy is taken after the holes are painted, so both pictures agree, and the runs are
  // found last, because a later write to the picture would put them out of use.
  SurfaceCopyFrom(plain, picture, 0, 0);
  ASSERT_TRUE(picture.PrepareRuns());
  struct Case {
    const char* name;
    SurfaceRect destination, source;
  } cases[] = {
      {"one pixel", {3, 4, 4, 5}, {0, 0, 74, 74}},
      {"shrunk", {0, 0, 37, 37}, {0, 0, 74, 74}},
      {"slightly larger", {5, 7, 81, 83}, {0, 0, 74, 74}},
      {"twice and a bit", {1, 1, 157, 157}, {0, 0, 74, 74}},
      {"many times", {0, 0, 299, 299}, {0, 0, 74, 74}},
      {"wider than high", {2, 0, 250, 90}, {0, 0, 75, 75}},
      {"a middle part", {10, 10, 190, 120}, {13, 17, 61, 52}},
      {"a part ending in the hole", {0, 0, 150, 40}, {5, 28, 30, 33}},
      {"unscaled width, other height", {0, 0, 74, 150}, {0, 0, 74, 74}},
  };
  // The rows reach sizes from 1 to 299 and sources that start or end inside the picture. In the
  // part ending in the hole the source stops at column 30 while row 30 is white from 20 to 39, so
  // the last run must end at 20.
  for (const Case& c : cases) {
    Surface a(300, 300, 0);
    Surface b(300, 300, 0);
    SurfaceFill(a, Background);
    SurfaceFill(b, Background);
    ASSERT_TRUE(SurfaceBlitScaled(a, c.destination, picture, c.source)) << c.name;
    ASSERT_TRUE(SurfaceBlitScaled(b, c.destination, plain, c.source)) << c.name;
    int differing = 0;
    for (int y = 0; y < 300; ++y) {
      for (int x = 0; x < 300; ++x) differing += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0) << c.name;
  }
  // This pixel was opaque, as 40 + 40 = 80 does not divide by 9. Drawn at twice the size it covers
  // destination pixel 80: floor(161 * 75 / 150 / 2) = 40.
  picture.Row(40)[40] = 0xFFFFFF;
  plain.Row(40)[40] = 0xFFFFFF;
  Surface a(300, 300, 0);
  Surface b(300, 300, 0);
  SurfaceBlitScaled(a, SurfaceRect{0, 0, 150, 150}, picture, SurfaceRect{0, 0, 75, 75});
  SurfaceBlitScaled(b, SurfaceRect{0, 0, 150, 150}, plain, SurfaceRect{0, 0, 75, 75});
  EXPECT_EQ(a.Pixel(80, 80), b.Pixel(80, 80)) << "a pixel made white after the runs were found is skipped";
  // Equality with the plain picture would also hold if both had drawn the old colour; the 0 of the
  // untouched target shows that the pixel was really skipped.
  EXPECT_EQ(a.Pixel(80, 80), 0u);
}

// The source pixel under the centre of destination x is floor((2x + 1) * 74 / (2 * size)). For
// size 37 and x = 36 that is 73 * 74 / 74 = 73; for size 148, x = 1 gives 0.75, so 0, and x = 2
// gives 1.25, so 1. Source (0, 0) is white and is expected in the target, so white must be copied
// here like any other colour.
TEST(ScaledBlitTest, ShrinkingAndEnlargingTakeThePixelUnderEachCentre) {
  Surface picture(75, 75, 0);
  PaintPattern(picture);
  struct Case {
    const char* name;
    int size;
    int x, y;              // destination pixel
    int sourceX, sourceY;  // the source pixel it shows
  } cases[] = {
      {"one pixel shows the centre", 1, 0, 0, 37, 37}, {"half size, first pixel", 37, 0, 0, 1, 1},
      {"half size, last pixel", 37, 36, 36, 73, 73},   {"cell size, last pixel", 75, 74, 74, 73, 73},
      {"double size, second pixel", 148, 1, 1, 0, 0},  {"double size, third pixel", 148, 2, 2, 1, 1},
  };
  for (const Case& c : cases) {
    Surface target(200, 200, 0);
    ASSERT_TRUE(SurfaceBlitScaled(target, SurfaceRect{0, 0, c.size, c.size}, picture, SurfaceRect{0, 0, 74, 74}));
    EXPECT_EQ(target.Pixel(c.x, c.y), picture.Pixel(c.sourceX, c.sourceY)) << c.name;
  }
}

}  // namespace
