// platform/ only: the message box's layout, worked out apart from its window so that the tests can check
// it: every measure of the box at 1x, and the same at the desktop's scale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen/surface.h"

class Font;

// The scale s = number / unit window pixels per 1x pixel: the letterbox scale of the 1024 x 768 screen on
// the desktop (platform/screen/letterbox_internal.h), as the game's picture has it, and 1 where that is
// smaller.
struct MessageBoxScale {
  std::uint32_t number;
  std::uint32_t unit;
};
MessageBoxScale MessageBoxScaleFor(int desktopWidth, int desktopHeight);
// A 1x measure at scale, rounded to the nearest pixel.
int MessageBoxScaled(int oneX, MessageBoxScale scale);

// The box's 1x measures.
inline constexpr int MessageBoxCellHeight = 16;  // the text's character cell: about 8 px a column
inline constexpr int MessageBoxLineGap = 2;      // between two lines' cells
inline constexpr int MessageBoxPadding = 14;     // around everything, and between the sign and the text
inline constexpr int MessageBoxButtonWidth = 88;
inline constexpr int MessageBoxButtonHeight = 26;
inline constexpr const char* MessageBoxButtonLabel = "OK";

struct MessageBoxLayout {
  int width;
  int height;
  SurfaceRect icon;    // empty when the box has no sign
  SurfaceRect button;
  int textLeft;
  int textTop;
  int lineHeight;
  // The text's lines as drawn, in UTF-8 (MessageBoxLayoutText's text cut at its line ends, and where a
  // line is wider than the desktop allows, at the last character that fits); lines below the desktop's
  // room are left out.
  std::vector<std::string> lines;
};

// The box for text (as given) in font at scale, no larger than maxWidth x maxHeight where the text
// allows; iconSide 0 for none.
MessageBoxLayout MessageBoxLayoutFor(const char* text, const Font& font, MessageBoxScale scale, int iconSide,
                                     int maxWidth, int maxHeight);

// A line of the layout in the font's 8-bit characters (ISO 8859-1; a character beyond it becomes '?').
std::string MessageBoxGlyphs(const std::string& line);

// What the box shows once it is up, for the tests: its place on the desktop and its layout; its pixels as
// drawn (the focus ring on OK).
struct MessageBoxShown {
  int x;
  int y;
  const MessageBoxLayout* layout;
  const Surface* picture;
};
