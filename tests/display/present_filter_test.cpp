// The present's filter of a frame composed at k against pixman's own bilinear filter (the pad repeat,
// the scale of the sizes' ratio), pixel for pixel, over rectangles of every kind on the desktops' sizes
// and on small odd ones, shrunk and enlarged.
#include <SDL.h>
#include <gtest/gtest.h>
#include <pixman.h>

#include <cstdint>
#include <string>

#include "platform/screen/letterbox_internal.h"
#include "platform/screen/present_filter_internal.h"
#include "platform/screen/surface.h"

namespace {

// pixman's filter of the whole frame into the picture of target, as an X server would do it.
void PixmanFilter(SDL_Surface* target, const WindowRect& picture, const Surface& frame) {
  const int width = picture.right - picture.left, height = picture.bottom - picture.top;
  // pixman takes a pointer to writable bits even for a source that it only reads, hence the
  // const_cast. The stride is the pitch in bytes, not pixels.
  pixman_image_t* source = pixman_image_create_bits(PIXMAN_x8r8g8b8, frame.Width(), frame.Height(),
                                                    const_cast<std::uint32_t*>(frame.Row(0)), frame.Native()->pitch);
  pixman_image_t* into = pixman_image_create_bits(PIXMAN_x8r8g8b8, target->w, target->h,
                                                  static_cast<std::uint32_t*>(target->pixels), target->pitch);
  pixman_transform_t scale;
  // The transform leads from the picture back into the frame, so the scale is frame over picture:
  // 2048 / 1440 = 1.4222, which in 16.16 fixed point is cut to 93206 / 65536. The filter under
  // test has to agree with this rounding too.
  pixman_transform_init_scale(&scale, pixman_double_to_fixed(static_cast<double>(frame.Width()) / width),
                              pixman_double_to_fixed(static_cast<double>(frame.Height()) / height));
  pixman_image_set_transform(source, &scale);
  pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  // Enlarging puts the first samples before the frame's first pixel: 61 pixels shown on 257 give
  // 0.5 * 61 / 257 - 0.5 = -0.38. Without the pad repeat, pixman would blend those with
  // transparent black and darken the edge.
  pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
  // The width and height are the picture's, since the transform does the scaling. The bars around
  // the picture are not written.
  pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, into, 0, 0, 0, 0, picture.left, picture.top, width, height);
  // This frees only pixman's image objects; the pixels still belong to the frame and the target.
  pixman_image_unref(source);
  pixman_image_unref(into);
}

std::uint32_t At(const SDL_Surface* s, int x, int y) {
  // The pitch counts bytes, so the row is found on a byte pointer before the cast to pixels.
  return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[x];
}

TEST(PresentFilterTest, EveryRectangleIsPixmansBilinearFilterExactly) {
  struct Case {
    const char* name;
    int frameWidth, frameHeight;
    int windowWidth, windowHeight;
    WindowRect picture;
  } cases[] = {
      {"2x on 1920 x 1080", 2048, 1536, 1920, 1080, {240, 0, 1680, 1080}},
      {"2x on 2560 x 1440", 2048, 1536, 2560, 1440, {320, 0, 2240, 1440}},
      {"3x on 3840 x 2160", 3072, 2304, 3840, 2160, {480, 0, 3360, 2160}},
      {"2x on 1280 x 1024", 2048, 1536, 1280, 1024, {0, 32, 1280, 992}},
      {"shrunk by an odd ratio", 301, 203, 260, 170, {13, 7, 224, 164}},
      {"enlarged: positions before the first pixel", 61, 47, 300, 260, {5, 3, 262, 203}},
      {"the same size", 64, 48, 70, 50, {3, 1, 67, 49}},
      {"four pixels wide", 4, 4, 12, 12, {0, 0, 11, 9}},
  };
  // The fixed seed makes every run draw the same frames and rectangles. The sequence runs on from
  // case to case, so adding or moving a case changes the data of those after it.
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed;
  };
  for (const Case& c : cases) {
    Surface frame(c.frameWidth, c.frameHeight, 0);
    // Smooth areas and hard edges both: a random pixel, often repeated along its row.
    std::uint32_t pixel = 0;
    for (int y = 0; y < c.frameHeight; ++y) {
      for (int x = 0; x < c.frameWidth; ++x) {
        if (next() % 4 == 0) pixel = next();
        frame.Row(y)[x] = pixel;
      }
    }
    SDL_Surface* want = SDL_CreateRGBSurfaceWithFormat(0, c.windowWidth, c.windowHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* got = SDL_CreateRGBSurfaceWithFormat(0, c.windowWidth, c.windowHeight, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(want, nullptr);
    ASSERT_NE(got, nullptr);
    // The reference is made once, for the whole picture. Each rectangle below is compared with its
    // part of it, so a pixel must come out the same wherever the rectangle starts.
    PixmanFilter(want, c.picture, frame);
    const Letterbox box{c.windowWidth, c.windowHeight, c.picture, 1, 1};
    const WindowRect& p = c.picture;
    const int w = p.right - p.left, h = p.bottom - p.top;
    // The whole picture, its corners and edges, single pixels, and random rectangles inside it.
    WindowRect rects[40] = {
        p,
        {p.left, p.top, p.left + 1, p.top + 1},
        {p.right - 1, p.bottom - 1, p.right, p.bottom},
        {p.left, p.top, p.right, p.top + 1},
        {p.right - 3, p.top, p.right, p.bottom},
        {p.left + w / 2, p.top + h / 2, p.left + w / 2 + 1, p.bottom},
    };
    // The first six rectangles are set above; these fill the other 34. Taking the far edge from
    // what remains after the near one keeps each rectangle non-empty and inside the picture: in a
    // picture 11 wide, left is at most 10, and then right can only be 11.
    for (int i = 6; i < 40; ++i) {
      const int left = p.left + static_cast<int>(next() % static_cast<std::uint32_t>(w));
      const int top = p.top + static_cast<int>(next() % static_cast<std::uint32_t>(h));
      const int right = left + 1 + static_cast<int>(next() % static_cast<std::uint32_t>(p.right - left));
      const int bottom = top + 1 + static_cast<int>(next() % static_cast<std::uint32_t>(p.bottom - top));
      rects[i] = WindowRect{left, top, right, bottom};
    }
    for (const WindowRect& r : rects) {
      constexpr std::uint32_t Untouched = 0x5A5A5A;
      // Filled again for each rectangle, so that nothing written for the one before can hide a
      // missing or a stray pixel.
      SDL_FillRect(got, nullptr, Untouched);
      PresentFilterScale(got, box, frame, r);
      int differing = 0;
      std::string first;
      for (int y = 0; y < c.windowHeight; ++y) {
        for (int x = 0; x < c.windowWidth; ++x) {
          const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
          // Outside the rectangle the fill must still be there, on the bars as well as in the rest
          // of the picture. The top byte carries no colour in this format and is masked off on
          // both sides.
          const std::uint32_t expected = inside ? At(want, x, y) & 0xFFFFFF : Untouched;
          const std::uint32_t shown = At(got, x, y) & 0xFFFFFF;
          if (shown == expected) continue;
          if (differing++ == 0) {
            first = " first at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(shown) +
                    " for " + std::to_string(expected);
          }
        }
      }
      EXPECT_EQ(differing, 0) << c.name << ", rectangle " << r.left << "," << r.top << "," << r.right << "," << r.bottom
                              << first;
    }
    SDL_FreeSurface(want);
    SDL_FreeSurface(got);
  }
  // Called once after the last case, so the filter meets each new frame and picture size without a
  // stop in between.
  PresentFilterStop();
}

}  // namespace
