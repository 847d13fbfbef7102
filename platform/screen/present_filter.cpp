#include <algorithm>
#include <cstdint>
#include <cstring>

#include "game/compose_scale.h"
#include "game/screen_layout.h"
#include "platform/screen/present_filter_internal.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// pixman's own bilinear path was a quarter of bench_scale's samples, the zoom's largest cost after the
// drawing: it weighs four pixels for every window pixel. The same sums are made here in two passes (the
// row pair's blend once per source pixel, then the column pair's per window pixel) from pixman's
// positions and 7-bit weights, so every pixel is the one pixman gives (a test compares them over many
// rectangles and scales).

namespace {

constexpr int WeightBits = 7;  // pixman's BILINEAR_INTERPOLATION_BITS
constexpr int WeightOne = 1 << WeightBits;
constexpr int FrameWidest = ScreenWidth * ComposeScaleMax;

// Made again only when the frame or the picture changes size, so a present allocates nothing.
struct FilterTables {
  int frameWidth, frameHeight;
  int pictureWidth, pictureHeight;
  // Picture column -> the blended row's index of its left source pixel (source column + 1: index 0 and
  // frameWidth + 1 repeat the edge columns), and its weights as two 16-bit lanes (left, right).
  int columnStart[LetterboxMaxSide];
  std::uint32_t columnWeight[LetterboxMaxSide];
  // Picture row -> its two source rows (the frame's edge rows repeated past it) and the lower one's weight.
  int rowTop[LetterboxMaxSide];
  int rowBottom[LetterboxMaxSide];
  int rowWeight[LetterboxMaxSide];
  // One picture row's blend of its two source rows: 4 channels of 16 bits a source pixel.
  alignas(16) std::uint16_t blended[4 * (FrameWidest + 3)];
};

FilterTables tables{};

// Where pixman samples picture pixel 0 and the step to the next one, in 16.16 fixed point: the centre
// (0.5, 0.5) carried by the ratio of the sizes, half a pixel back to the filter's corner pixel. Worked
// out as pixman's transform does it (the ratio cut to 16.16 toward 0, the product rounded half up), so
// the game does not load the library for two numbers (its start-up set-up kept 0.5 MB resident).
void Positions(int frameSize, int pictureSize, std::int64_t& first, std::int64_t& step) {
  constexpr std::int64_t one = 1 << 16;
  step = static_cast<std::int32_t>(static_cast<double>(frameSize) / pictureSize * static_cast<double>(one));
  first = ((step * (one / 2) + one / 2) >> 16) - one / 2;
}

int WeightOf(std::int64_t position) { return static_cast<int>((position >> (16 - WeightBits)) & (WeightOne - 1)); }

void Prepare(const Surface& frame, const Letterbox& box) {
  const int pictureWidth = box.picture.right - box.picture.left;
  const int pictureHeight = box.picture.bottom - box.picture.top;
  FilterTables& t = tables;
  if (t.frameWidth == frame.Width() && t.frameHeight == frame.Height() && t.pictureWidth == pictureWidth &&
      t.pictureHeight == pictureHeight) {
    return;
  }
  t.frameWidth = frame.Width();
  t.frameHeight = frame.Height();
  t.pictureWidth = pictureWidth;
  t.pictureHeight = pictureHeight;
  std::int64_t first = 0, step = 0;
  Positions(frame.Width(), pictureWidth, first, step);
  for (int x = 0; x < pictureWidth; ++x) {
    const std::int64_t at = first + step * x;
    // Past the edges both pixels are the edge's (pixman's pad repeat), whatever the weights.
    const std::int64_t left = std::clamp<std::int64_t>(at >> 16, -1, frame.Width() - 1);
    const auto right = static_cast<std::uint32_t>(WeightOf(at));
    t.columnStart[x] = static_cast<int>(left) + 1;
    t.columnWeight[x] = (static_cast<std::uint32_t>(WeightOne) - right) | right << 16;
  }
  Positions(frame.Height(), pictureHeight, first, step);
  for (int y = 0; y < pictureHeight; ++y) {
    const std::int64_t at = first + step * y;
    const std::int64_t top = at >> 16;
    t.rowTop[y] = static_cast<int>(std::clamp<std::int64_t>(top, 0, frame.Height() - 1));
    t.rowBottom[y] = static_cast<int>(std::clamp<std::int64_t>(top + 1, 0, frame.Height() - 1));
    t.rowWeight[y] = WeightOf(at);
  }
}

#if defined(__x86_64__)
// The same two passes twice as wide where the processor has AVX2 (asked once, at the first filter).
__attribute__((target("avx2"))) int BlendRowsWide(std::uint16_t* blended, const std::uint32_t* top,
                                                  const std::uint32_t* bottom, int count, int w) {
  const __m256i upper = _mm256_set1_epi16(static_cast<short>(WeightOne - w));
  const __m256i lower = _mm256_set1_epi16(static_cast<short>(w));
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i)));
    const __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + i)));
    const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(a, upper), _mm256_mullo_epi16(b, lower));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(blended + 4 * i), sum);
  }
  return i;
}

// Pixels start and start' of the blended row, a lane each, channels interleaved a0 b0 a1 b1 ...
__attribute__((target("avx2"))) inline __m256i PairWide(const std::uint16_t* blended, int start, int next) {
  const __m256i both = _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blended + 4 * start))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(blended + 4 * next)), 1);
  return _mm256_unpacklo_epi16(both, _mm256_unpackhi_epi64(both, both));
}

__attribute__((target("avx2"))) int BlendColumnsWide(std::uint32_t* to, const std::uint16_t* blended, const int* start,
                                                     const std::uint32_t* weight, int count) {
  const __m256i firstPair = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
  const __m256i secondPair = _mm256_setr_epi32(2, 2, 2, 2, 3, 3, 3, 3);
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    const __m256i weights = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weight + x)));
    const __m256i r01 = _mm256_srli_epi32(
        _mm256_madd_epi16(PairWide(blended, start[x], start[x + 1]), _mm256_permutevar8x32_epi32(weights, firstPair)),
        2 * WeightBits);
    const __m256i r23 = _mm256_srli_epi32(_mm256_madd_epi16(PairWide(blended, start[x + 2], start[x + 3]),
                                                            _mm256_permutevar8x32_epi32(weights, secondPair)),
                                          2 * WeightBits);
    // Lanes: (x, x + 2) and (x + 1, x + 3), as bytes in the low halves after the packs.
    const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(r01, r23), _mm256_setzero_si256());
    const __m128i four = _mm_unpacklo_epi32(_mm256_castsi256_si128(bytes), _mm256_extracti128_si256(bytes, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), four);
  }
  return x;
}

const bool wide = __builtin_cpu_supports("avx2");
#endif

// blended[4 (i + 1) ...] = top[i] (128 - w) + bottom[i] w, channel by channel, for i in [0, count).
void BlendRows(std::uint16_t* blended, const std::uint32_t* top, const std::uint32_t* bottom, int count, int w) {
  int i = 0;
#if defined(__x86_64__)
  if (wide) i = BlendRowsWide(blended, top, bottom, count, w);
  const __m128i zero = _mm_setzero_si128();
  const __m128i upper = _mm_set1_epi16(static_cast<short>(WeightOne - w));
  const __m128i lower = _mm_set1_epi16(static_cast<short>(w));
  for (; i + 4 <= count; i += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + i));
    const __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), upper),
                                      _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), lower));
    const __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), upper),
                                       _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), lower));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(blended + 4 * i), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(blended + 4 * i + 8), high);
  }
#endif
  for (; i < count; ++i) {
    for (int c = 0; c < 4; ++c) {
      const unsigned a = top[i] >> (8 * c) & 255u, b = bottom[i] >> (8 * c) & 255u;
      blended[4 * i + c] =
          static_cast<std::uint16_t>(a * static_cast<unsigned>(WeightOne - w) + b * static_cast<unsigned>(w));
    }
  }
}

// to[x] = the blend of blended's pixels start[x] and start[x] + 1 by weight[x], for x in [0, count).
void BlendColumns(std::uint32_t* to, const std::uint16_t* blended, const int* start, const std::uint32_t* weight,
                  int count) {
  int x = 0;
#if defined(__x86_64__)
  if (wide) x = BlendColumnsWide(to, blended, start, weight, count);
  const auto one = [&](int at) {
    const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blended + 4 * start[at]));
    const __m128i lanes = _mm_unpacklo_epi16(pair, _mm_unpackhi_epi64(pair, pair));  // a0 b0 a1 b1 ...
    const __m128i sum = _mm_madd_epi16(lanes, _mm_set1_epi32(static_cast<int>(weight[at])));
    return _mm_srli_epi32(sum, 2 * WeightBits);
  };
  for (; x + 4 <= count; x += 4) {
    const __m128i low = _mm_packs_epi32(one(x), one(x + 1));
    const __m128i high = _mm_packs_epi32(one(x + 2), one(x + 3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_packus_epi16(low, high));
  }
#endif
  for (; x < count; ++x) {
    const std::uint16_t* a = blended + 4 * start[x];
    const std::uint32_t left = weight[x] & 0xFFFF, right = weight[x] >> 16;
    std::uint32_t pixel = 0;
    for (int c = 0; c < 4; ++c) pixel |= ((a[c] * left + a[4 + c] * right) >> (2 * WeightBits)) << (8 * c);
    to[x] = pixel;
  }
}

}  // namespace

void PresentFilterScale(SDL_Surface* target, const Letterbox& box, const Surface& frame, const WindowRect& pixels) {
  if (pixels.right <= pixels.left || pixels.bottom <= pixels.top || frame.Width() > FrameWidest) return;
  Prepare(frame, box);
  FilterTables& t = tables;
  const int first = pixels.left - box.picture.left;
  const int count = pixels.right - pixels.left;
  // The source columns this rectangle reads, and the edge repeats when it reaches them.
  const int lowest = t.columnStart[first];
  const int highest = t.columnStart[first + count - 1] + 1;
  const int from = std::max(lowest - 1, 0);
  const int to = std::min(highest - 1, frame.Width() - 1);
  auto* rows = static_cast<std::uint8_t*>(target->pixels);
  for (int y = pixels.top; y < pixels.bottom; ++y) {
    const int row = y - box.picture.top;
    BlendRows(t.blended + 4 * (from + 1), frame.Row(t.rowTop[row]) + from, frame.Row(t.rowBottom[row]) + from,
              to - from + 1, t.rowWeight[row]);
    if (lowest == 0) std::memcpy(t.blended, t.blended + 4, 8);
    if (highest >= frame.Width() + 1)
      std::memcpy(t.blended + 4 * (frame.Width() + 1), t.blended + 4 * frame.Width(), 8);
    auto* out = reinterpret_cast<std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(y) * target->pitch) + pixels.left;
    BlendColumns(out, t.blended, t.columnStart + first, t.columnWeight + first, count);
  }
}

int PresentFilterRowsReady(const Letterbox& box, const Surface& frame, int frameRows, int from, int to) {
  if (frame.Width() > FrameWidest) return from;
  Prepare(frame, box);
  int y = from;
  while (y < to && tables.rowBottom[y - box.picture.top] < frameRows) ++y;
  return y;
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

void PresentFilterStop() { tables.frameWidth = 0; }
