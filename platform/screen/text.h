// Fonts and text on surfaces, over fontconfig and SDL_ttf.
// A face is resolved through fontconfig (a face that cannot be found falls back to the system's default
// monospace), its glyphs are rendered once at creation, anti-aliased; writing blends them in black over
// what the surface holds and touches no other pixel.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/screen/surface.h"

class Font;

// The game's face: the numbers on the screen and the message box's text (a monospace one, so that the
// box's tab stops line up).
inline constexpr const char* FontGameFace = "Courier New";

// Heaviest match for face at the weight (100..900, 400 regular, 900 heavy), sized so that ascent plus
// descent comes closest to cellHeight pixels (the smaller on a tie). Null when no font at all can be found or read.
Font* FontCreate(const char* face, int cellHeight, std::int32_t weight);
void FontDelete(Font* font);

// Advance width in pixels of length bytes of text.
int FontMeasure(const Font& font, const char* text, int length);

// The box of the pixels that characters [first, first + count) of text, written as TextWriteRight writes it
// at (x, y), ink (coverage not 0); empty (right not past left) when they ink none. Measured from the
// glyphs rendered at creation, so it is exact.
SurfaceRect TextInkRight(const Font& font, int x, int y, const char* text, int length, int first, int count);

// Writes length bytes of 8-bit text (ISO 8859-1; control bytes take a cell and draw nothing) in black,
// anti-aliased, the top-right corner of the text at (x, y): right end of the advance, top of the cell.
// Pixels beyond the target are left out.
void TextWriteRight(Surface& target, const Font& font, int x, int y, const char* text, int length);
// The same, touching only the pixels inside `inside`: those come out as a whole write makes them.
void TextWriteRightInside(Surface& target, const Font& font, int x, int y, const char* text, int length,
                          const SurfaceRect& inside);
