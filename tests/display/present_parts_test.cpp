// The pieces of a present, in memory: the letterbox geometry and its click mapping, the search for
// changed tiles, the still frame's memory of what the back buffer holds, and the frame check.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "display/display_device.h"
#include "display/frame_check.h"
#include "display/still_frame.h"
#include "platform/screen/frame_changes_internal.h"
#include "platform/screen/letterbox_internal.h"
#include "platform/screen/surface.h"

namespace {

std::string Text(const WindowRect& r) {
  char text[64];
  std::snprintf(text, sizeof text, "%d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
  return text;
}

std::string Point(int x, int y) {
  char text[32];
  std::snprintf(text, sizeof text, "%d,%d", x, y);
  return text;
}

TEST(LetterboxTest, PictureAndSourcesOnEachDesktop) {
  struct Case {
    const char* name;
    int width, height;
    const char* picture;
    int windowX, logicalX, windowY, logicalY;  // one column and one row of the picture
  } cases[] = {
      {"own size", 1024, 768, "0,0,1024,768", 1023, 1023, 0, 0},
      {"taller: bars above and below", 1280, 1024, "0,32,1280,992", 2, 1, 32 + 7, 5},
      {"wider: bars left and right", 1920, 1080, "240,0,1680,1080", 240 + 4, 3, 1079, 767},
      {"smaller: scaled down", 800, 600, "0,0,800,600", 799, 1023, 1, 1},
      {"odd bar split rounds the top down", 1024, 771, "0,1,1024,769", 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    Letterbox box{};
    ASSERT_TRUE(LetterboxFor(c.width, c.height, box)) << c.name;
    EXPECT_EQ(Text(box.picture), c.picture) << c.name;
    EXPECT_EQ(LetterboxSourceX(box, c.windowX), c.logicalX) << c.name;
    EXPECT_EQ(LetterboxSourceY(box, c.windowY), c.logicalY) << c.name;
  }
  Letterbox box{};
  EXPECT_FALSE(LetterboxFor(0, 768, box)) << "an empty window";
  EXPECT_FALSE(LetterboxFor(LetterboxMaxSide + 1, 768, box)) << "wider than the tables";
}

TEST(LetterboxTest, ClicksMapAsTheLibrarysLogicalSizeDoes) {
  struct Case {
    const char* name;
    int width, height, x, y, logicalX, logicalY;
  } cases[] = {
      {"own size", 1024, 768, 300, 40, 300, 40},
      {"taller, inside", 1280, 1024, 400, 82, 320, 40},
      {"taller, on the bar above: truncated toward zero", 1280, 1024, 1279, 10, 1023, -17},
      {"wider, on the left bar", 1920, 1080, 100, 10, -99, 7},
      {"wider, last pixel", 1920, 1080, 1679, 1079, 1023, 767},
  };
  for (const Case& c : cases) {
    Letterbox box{};
    ASSERT_TRUE(LetterboxFor(c.width, c.height, box));
    std::int32_t x = c.x, y = c.y;
    LetterboxToLogical(box, x, y);
    EXPECT_EQ(Point(x, y), Point(c.logicalX, c.logicalY)) << c.name;
  }
}

class FrameChangesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int y = 0; y < ScreenHeight; ++y)
      for (int x = 0; x < ScreenWidth; ++x) frame.Row(y)[x] = static_cast<std::uint32_t>(x * 3 + y);
    changes->TakeWhole(frame);
  }
  std::string Find(const SurfaceRect* touched, int count) {
    const int n = changes->Find(frame, touched, count, found);
    std::string seen;
    for (int i = 0; i < n; ++i)
      seen.append(" ").append(Text(WindowRect{found[i].left, found[i].top, found[i].right, found[i].bottom}));
    return seen;
  }
  static constexpr SurfaceRect All{0, 0, ScreenWidth, ScreenHeight};
  Surface frame{ScreenWidth, ScreenHeight, 0};
  std::unique_ptr<FrameChanges> changes = std::make_unique<FrameChanges>();  // 3 MB: not on the stack
  SurfaceRect found[ChangeRectCapacity];
};

TEST_F(FrameChangesTest, NothingChangedNothingFound) { EXPECT_EQ(Find(&All, 1), ""); }

TEST_F(FrameChangesTest, OnePixelGivesItsTileAndOnlyOnce) {
  frame.Row(700)[130] ^= 1;
  EXPECT_EQ(Find(&All, 1), " 128,688,192,704");
  EXPECT_EQ(Find(&All, 1), "") << "the copy took the change";
}

TEST_F(FrameChangesTest, TilesMergeAlongRowsAndDownColumns) {
  for (int y = 20; y < 50; ++y)
    for (int x = 60; x < 200; ++x) frame.Row(y)[x] = 0;
  frame.Row(500)[0] = 1;
  frame.Row(500)[1000] = 1;
  EXPECT_EQ(Find(&All, 1), " 0,16,256,64 0,496,64,512 960,496,1024,512");
}

TEST_F(FrameChangesTest, OnlyTheTouchedAreaIsLookedAt) {
  frame.Row(10)[10] = 0;    // outside the touched box: not looked at, not taken
  frame.Row(300)[100] = 0;  // inside
  const SurfaceRect touched[] = {{0, 270, 264, 340}, {0, 270, 264, 340}};
  EXPECT_EQ(Find(touched, 2), " 64,288,128,304") << "overlapping boxes find a tile once";
  EXPECT_EQ(Find(&All, 1), " 0,0,64,16") << "the change outside was kept for a later whole look";
}

class StillFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device.Create();
    for (int i = 0; i < CellCount; ++i) scene.cells[i] = i % GemKindCount;
    scene.column = 3;
    scene.row = 4;
  }
  void TearDown() override { device.Release(); }
  DisplayDevice device;
  StillScene scene{};
  StillFrame still;
};

TEST_F(StillFrameTest, HoldsTheSceneOnlyWhileNothingChanged) {
  EXPECT_FALSE(still.Holds(device, scene)) << "nothing remembered yet";
  still.Remember(device, scene, HudText{});
  EXPECT_TRUE(still.Holds(device, scene));
  struct Case {
    const char* name;
    void (*change)(StillScene& scene, DisplayDevice& device);
  } cases[] = {
      {"a cell changed", [](StillScene& s, DisplayDevice&) { s.cells[57] = (s.cells[57] + 1) % GemKindCount; }},
      {"the selection moved", [](StillScene& s, DisplayDevice&) { s.column = 4; }},
      {"the selection dropped", [](StillScene& s, DisplayDevice&) { s.column = s.row = -1; }},
      {"something drew on the back buffer", [](StillScene&, DisplayDevice& d) { d.backBuffer->Row(400)[500] = 1; }},
  };
  for (const Case& c : cases) {
    still.Remember(device, scene, HudText{});
    StillScene changed = scene;
    c.change(changed, device);
    EXPECT_FALSE(still.Holds(device, changed)) << c.name;
    still.Remember(device, scene, HudText{});
    EXPECT_TRUE(still.Holds(device, scene)) << c.name << ": remembered again";
  }
  still.Forget();
  EXPECT_FALSE(still.Holds(device, scene)) << "forgotten";
}

TEST(FrameCheckTest, CountsComparedAndDifferingFrames) {
  DisplayDevice device;
  device.Create();
  SurfaceFill(*device.backBuffer, 0x123456);
  FrameCheckSetEnabled(true);
  ASSERT_TRUE(FrameCheckEnabled());
  Surface* const shown = device.backBuffer;
  const auto same = [](const void* d) { SurfaceFill(*static_cast<const DisplayDevice*>(d)->backBuffer, 0x123456); };
  const auto other = [](const void* d) {
    DisplayDevice& target = *const_cast<DisplayDevice*>(static_cast<const DisplayDevice*>(d));
    SurfaceFill(*target.backBuffer, 0x123456);
    target.backBuffer->Row(767)[1023] = 0x123457;
  };
  FrameCheckCompare(device, same, &device);
  EXPECT_EQ(device.backBuffer, shown) << "the back buffer is put back";
  EXPECT_EQ(FrameCheckCompared(), 1);
  EXPECT_EQ(FrameCheckDiffering(), 0);
  FrameCheckCompare(device, other, &device);
  EXPECT_EQ(FrameCheckCompared(), 2);
  EXPECT_EQ(FrameCheckDiffering(), 1) << "the last pixel differs";
  EXPECT_EQ(shown->Pixel(1023, 767), 0x123456u) << "the whole composition went to the check surface";
  FrameCheckSetEnabled(false);
  EXPECT_FALSE(FrameCheckEnabled());
  FrameCheckCompare(device, other, &device);
  EXPECT_EQ(FrameCheckCompared(), 0) << "off: nothing compared";
  device.Release();
}

}  // namespace
