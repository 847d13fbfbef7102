#include <pixman.h>

#include <algorithm>
#include <cstdint>

#include "platform/screen/present_filter_internal.h"

namespace {

// pixman's headers over memory that is not pixman's: made again only when the frame or the window's
// surface moves or changes size, so a present allocates nothing.
struct FilterImages {
  pixman_image_t* source;
  const void* sourcePixels;
  int pictureWidth;
  int pictureHeight;
  pixman_image_t* target;
  void* targetPixels;
  int targetWidth;
  int targetHeight;
};

FilterImages images{};

void Drop(pixman_image_t*& image) {
  if (image != nullptr) pixman_image_unref(image);
  image = nullptr;
}

bool Prepare(SDL_Surface* target, const Letterbox& box, const Surface& frame) {
  const int pictureWidth = box.picture.right - box.picture.left;
  const int pictureHeight = box.picture.bottom - box.picture.top;
  if (images.source == nullptr || images.sourcePixels != frame.Row(0) || images.pictureWidth != pictureWidth ||
      images.pictureHeight != pictureHeight) {
    Drop(images.source);
    // Only read: pixman takes the pixels as writable memory but a source image is never written.
    images.source = pixman_image_create_bits(PIXMAN_x8r8g8b8, frame.Width(), frame.Height(),
                                             const_cast<std::uint32_t*>(frame.Row(0)), frame.Native()->pitch);
    if (images.source == nullptr) return false;
    images.sourcePixels = frame.Row(0);
    images.pictureWidth = pictureWidth;
    images.pictureHeight = pictureHeight;
    // A picture pixel's centre maps to the frame by the ratio of the sizes; the edges repeat the frame's
    // last pixels rather than fading to black.
    pixman_transform_t scale;
    pixman_transform_init_scale(&scale, pixman_double_to_fixed(static_cast<double>(frame.Width()) / pictureWidth),
                                pixman_double_to_fixed(static_cast<double>(frame.Height()) / pictureHeight));
    pixman_image_set_transform(images.source, &scale);
    pixman_image_set_filter(images.source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(images.source, PIXMAN_REPEAT_PAD);
  }
  if (images.target == nullptr || images.targetPixels != target->pixels || images.targetWidth != target->w ||
      images.targetHeight != target->h) {
    Drop(images.target);
    images.target = pixman_image_create_bits(PIXMAN_x8r8g8b8, target->w, target->h,
                                             static_cast<std::uint32_t*>(target->pixels), target->pitch);
    if (images.target == nullptr) return false;
    images.targetPixels = target->pixels;
    images.targetWidth = target->w;
    images.targetHeight = target->h;
  }
  return true;
}

}  // namespace

void PresentFilterScale(SDL_Surface* target, const Letterbox& box, const Surface& frame, const WindowRect& pixels) {
  if (pixels.right <= pixels.left || pixels.bottom <= pixels.top || !Prepare(target, box, frame)) return;
  // The source position is the picture's own pixel, which the transform carries into the frame.
  pixman_image_composite32(PIXMAN_OP_SRC, images.source, nullptr, images.target, pixels.left - box.picture.left,
                           pixels.top - box.picture.top, 0, 0, pixels.left, pixels.top, pixels.right - pixels.left,
                           pixels.bottom - pixels.top);
}

WindowRect PresentFilterReach(const Letterbox& box, const SurfaceRect& changed) {
  const WindowRect& p = box.picture;
  const std::int64_t width = p.right - p.left;
  const std::int64_t height = p.bottom - p.top;
  // Floor of the left edge's image, ceiling of the right one's, then the filter's one pixel of reach.
  const auto down = [](std::int64_t at, std::int64_t size, std::int64_t frameSize) { return at * size / frameSize; };
  const auto up = [](std::int64_t at, std::int64_t size, std::int64_t frameSize) {
    return (at * size + frameSize - 1) / frameSize;
  };
  const int left = static_cast<int>(p.left + down(changed.left, width, ScreenWidth) - 1);
  const int top = static_cast<int>(p.top + down(changed.top, height, ScreenHeight) - 1);
  const int right = static_cast<int>(p.left + up(changed.right, width, ScreenWidth) + 1);
  const int bottom = static_cast<int>(p.top + up(changed.bottom, height, ScreenHeight) + 1);
  return WindowRect{std::max(left, p.left), std::max(top, p.top), std::min(right, p.right), std::min(bottom, p.bottom)};
}

void PresentFilterStop() {
  Drop(images.source);
  Drop(images.target);
  images = FilterImages{};
}
