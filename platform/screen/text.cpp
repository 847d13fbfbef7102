#include "platform/screen/text_internal.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/screen/surface.h"

namespace {

constexpr int GlyphCount = 256;

struct Glyph {
  // The part of the rendered glyph whose coverage is not 0, row after row; only this part is kept: a
  // glyph's cell is mostly blank, and at 3x whole cells would hold 3 MB of the game's memory.
  std::unique_ptr<std::uint8_t[]> ink;
  int left;  // rendered column 0 relative to the pen position
  int advance;
  // The ink's box in the rendered glyph's columns and rows; empty (inkRight 0) for none.
  int inkLeft;
  int inkTop;
  int inkRight;
  int inkBottom;
};

// A 32-bit glyph picture's coverage at (x, y): its alpha.
std::uint8_t CoverageAt(const SDL_Surface* surface, int x, int y) {
  const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
  return a;
}

// Keeps the ink of surface (locked) in glyph: its box, and its coverage inside the box.
void KeepInk(const SDL_Surface* surface, Glyph& glyph) {
  int left = surface->w, top = surface->h, right = 0, bottom = 0;
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      if (CoverageAt(surface, x, y) == 0) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
  }
  if (right == 0) return;  // no ink
  glyph.ink = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(right - left) * static_cast<std::size_t>(bottom - top));
  std::uint8_t* into = glyph.ink.get();
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) *into++ = CoverageAt(surface, x, y);
  glyph.inkLeft = left;
  glyph.inkTop = top;
  glyph.inkRight = right;
  glyph.inkBottom = bottom;
}

bool Drawable(int code) { return (code >= 0x20 && code <= 0x7E) || code >= 0xA0; }

// The font file fontconfig picks for face at weight; a missing face gives the default monospace, since
// the family list holds "monospace" after it. False when fontconfig finds nothing at all.
bool FontFind(const char* face, std::int32_t weight, char* file, std::size_t fileSize, int& index) {
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face));
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("monospace"));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return false;
  FcChar8* path = nullptr;
  bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr;
  if (found) {
    std::snprintf(file, fileSize, "%s", reinterpret_cast<const char*>(path));
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  }
  FcPatternDestroy(match);
  return found;
}

}  // namespace

class Font {
 public:
  Glyph glyphs[GlyphCount];
  int ascent;
  char name[128];
};

Font* FontCreate(const char* face, int cellHeight, std::int32_t weight) {
  char file[1024];
  int index = 0;
  if (cellHeight <= 0 || !FontFind(face, weight, file, sizeof file, index)) return nullptr;
  if (TTF_Init() != 0) return nullptr;
  TTF_Font* ttf = TTF_OpenFontIndex(file, cellHeight, index);
  if (ttf == nullptr) {
    TTF_Quit();
    return nullptr;
  }
  // No point size gives every cell height exactly (Liberation Mono: none gives 60, 53 pt gives
  // ascent 45 + descent 15): take the one whose ascent plus descent comes closest, the smaller on a tie.
  int best = cellHeight, bestMiss = -1;
  for (int size = cellHeight; size >= 1; --size) {
    TTF_SetFontSize(ttf, size);
    const int cell = TTF_FontAscent(ttf) - TTF_FontDescent(ttf);
    const int miss = cell > cellHeight ? cell - cellHeight : cellHeight - cell;
    if (bestMiss < 0 || miss <= bestMiss) {
      best = size;
      bestMiss = miss;
    }
    if (cell < cellHeight - bestMiss) break;  // smaller sizes only miss by more
  }
  TTF_SetFontSize(ttf, best);
  Font* font = new Font{};
  font->ascent = TTF_FontAscent(ttf);
  const char* family = TTF_FontFaceFamilyName(ttf);
  const char* style = TTF_FontFaceStyleName(ttf);
  std::snprintf(font->name, sizeof font->name, "%s %s", family != nullptr ? family : "", style != nullptr ? style : "");

  // Every glyph is rendered here, so writing allocates nothing. Placing glyph surfaces at their
  // advances gives exactly the coverage of a whole-string render (checked for the printable range).
  // One glyph's 32-bit picture is held at a time, and the library's cache of rendered glyphs is emptied
  // after each (a new size empties it): at 3x the pictures held all at once would be 14 MB more at the
  // peak, the cache 1.5 MB (measured).
  const SDL_Color black{0, 0, 0, 255};
  int cellAdvance = 0;
  TTF_GlyphMetrics32(ttf, ' ', nullptr, nullptr, nullptr, nullptr, &cellAdvance);
  for (int code = 0; code < GlyphCount; ++code) {
    Glyph& glyph = font->glyphs[code];
    glyph.advance = cellAdvance;
    if (!Drawable(code) || !TTF_GlyphIsProvided32(ttf, static_cast<Uint32>(code))) continue;
    int minX = 0;
    TTF_GlyphMetrics32(ttf, static_cast<Uint32>(code), &minX, nullptr, nullptr, nullptr, &glyph.advance);
    glyph.left = minX < 0 ? minX : 0;
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(ttf, static_cast<Uint32>(code), black);
    if (surface == nullptr) continue;
    SDL_LockSurface(surface);
    KeepInk(surface, glyph);
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    TTF_SetFontSize(ttf, best);
  }
  TTF_CloseFont(ttf);
  TTF_Quit();
  return font;
}

void FontDelete(Font* font) { delete font; }

const char* FontName(const Font& font) { return font.name; }

int FontAscent(const Font& font) { return font.ascent; }

std::size_t FontHeldBytes(const Font& font) {
  std::size_t bytes = 0;
  for (const Glyph& glyph : font.glyphs)
    bytes += static_cast<std::size_t>(glyph.inkRight - glyph.inkLeft) * static_cast<std::size_t>(glyph.inkBottom - glyph.inkTop);
  return bytes;
}

int FontMeasure(const Font& font, const char* text, int length) {
  int width = 0;
  for (int i = 0; i < length; ++i) width += font.glyphs[static_cast<unsigned char>(text[i])].advance;
  return width;
}

void TextWriteRight(Surface& target, const Font& font, int x, int y, const char* text, int length) {
  TextWriteRightInside(target, font, x, y, text, length, SurfaceRect{0, 0, target.Width(), target.Height()});
}

SurfaceRect TextInkRight(const Font& font, int x, int y, const char* text, int length, int first, int count) {
  SurfaceRect ink{0, 0, 0, 0};
  if (text == nullptr || first < 0 || count <= 0 || first + count > length) return ink;
  int pen = x - FontMeasure(font, text, length) + FontMeasure(font, text, first);
  bool any = false;
  for (int i = first; i < first + count; ++i) {
    const Glyph& glyph = font.glyphs[static_cast<unsigned char>(text[i])];
    if (glyph.inkRight > glyph.inkLeft) {
      const SurfaceRect at{pen + glyph.left + glyph.inkLeft, y + glyph.inkTop, pen + glyph.left + glyph.inkRight,
                           y + glyph.inkBottom};
      ink = any ? SurfaceRect{std::min(ink.left, at.left), std::min(ink.top, at.top), std::max(ink.right, at.right),
                              std::max(ink.bottom, at.bottom)}
                : at;
      any = true;
    }
    pen += glyph.advance;
  }
  return ink;
}

void TextWriteRightInside(Surface& target, const Font& font, int x, int y, const char* text, int length,
                          const SurfaceRect& inside) {
  if (!target.HasPixels() || text == nullptr || length <= 0) return;
  const std::int64_t clipLeft = std::max(inside.left, 0), clipRight = std::min(inside.right, target.Width());
  const std::int64_t clipTop = std::max(inside.top, 0), clipBottom = std::min(inside.bottom, target.Height());
  // 64 bits: positions far off the surface must not wrap back onto it.
  std::int64_t pen = static_cast<std::int64_t>(x) - FontMeasure(font, text, length);
  for (int i = 0; i < length; ++i) {
    const Glyph& glyph = font.glyphs[static_cast<unsigned char>(text[i])];
    const std::uint8_t* coverage = glyph.ink.get();
    const std::int64_t left = pen + glyph.left;
    pen += glyph.advance;
    // Only the glyph's ink inside the clip is visited: rows and columns are cut once, not per pixel.
    const std::int64_t fromColumn = std::max<std::int64_t>(glyph.inkLeft, clipLeft - left);
    const std::int64_t toColumn = std::min<std::int64_t>(glyph.inkRight, clipRight - left);
    const std::int64_t fromRow = std::max<std::int64_t>(glyph.inkTop, clipTop - y);
    const std::int64_t toRow = std::min<std::int64_t>(glyph.inkBottom, clipBottom - y);
    if (fromColumn >= toColumn || fromRow >= toRow) continue;  // nothing of it inside
    for (std::int64_t row = fromRow; row < toRow; ++row) {
      std::uint32_t* line = target.Row(static_cast<int>(y + row));
      const std::uint8_t* cover = coverage + (row - glyph.inkTop) * (glyph.inkRight - glyph.inkLeft);
      std::uint32_t* pixels = line + (left + fromColumn);  // inside the row: the columns were cut to it
      const std::uint8_t* alpha = cover + (fromColumn - glyph.inkLeft);
      const int count = static_cast<int>(toColumn - fromColumn);
      // No test for a coverage of 0 (it keeps the pixel as it is, its unused top byte too): the loop has
      // no branch and the compiler does several pixels at once.
      for (int column = 0; column < count; ++column) {
        // Black over the pixel: each channel keeps (255 - a) / 255 of itself, rounded.
        const std::uint32_t pixel = pixels[column];
        const std::uint32_t keep = 255u - alpha[column];
        const std::uint32_t red = (((pixel >> 16) & 0xFF) * keep + 127) / 255;
        const std::uint32_t green = (((pixel >> 8) & 0xFF) * keep + 127) / 255;
        const std::uint32_t blue = ((pixel & 0xFF) * keep + 127) / 255;
        pixels[column] = (pixel & 0xFF000000u) | (red << 16) | (green << 8) | blue;
      }
    }
  }
}
