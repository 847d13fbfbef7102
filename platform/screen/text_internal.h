// platform/ only: what the tests and the memory figures ask of a font beyond the game's drawing.
#pragma once

#include <cstddef>

#include "platform/screen/text.h"

// Family and style actually used, e.g. "Liberation Mono Bold".
const char* FontName(const Font& font);
// Bytes its glyphs keep (their ink, a byte a pixel), for the memory figures.
std::size_t FontHeldBytes(const Font& font);
// Pixels from the top of the character cell to the baseline.
int FontAscent(const Font& font);
