// The message box's text as shown and where everything stands in the box.
#include <algorithm>

#include "platform/screen/letterbox_internal.h"
#include "platform/screen/message_box.h"
#include "platform/screen/message_box_internal.h"
#include "platform/screen/text.h"

namespace {

// Length of the well-formed UTF-8 sequence at text, or 0 when it is none. The second byte's range shuts
// out overlong forms (after E0, F0), surrogates (after ED) and what lies above U+10FFFF (after F4).
int Utf8Length(const unsigned char* text) {
  const unsigned char lead = text[0];
  int length = 0;
  unsigned char low = 0x80, high = 0xBF;
  // ASCII, stray continuation bytes (80..BF) and C0, C1 or F5..FF all end in the 0 below, so a
  // caller must take 0 as "one byte on its own", not as an error.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : low;
    high = lead == 0xED ? 0x9F : high;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : low;
    high = lead == 0xF4 ? 0x8F : high;
  } else {
    return 0;
  }
  // A terminating NUL is outside every range tested here and in the loop, and the first bad byte
  // ends the check, so a sequence cut short by the end of the string is not read past.
  if (text[1] < low || text[1] > high) return 0;
  for (int i = 2; i < length; ++i) {
    if ((text[i] & 0xC0) != 0x80) return 0;
  }
  return length;
}

// The bytes of the UTF-8 character at `at` of line (a laid-out line is well-formed).
std::size_t CharacterBytes(const std::string& line, std::size_t at) {
  const int length = Utf8Length(reinterpret_cast<const unsigned char*>(line.c_str() + at));
  return length > 0 ? static_cast<std::size_t>(length) : 1;
}

int LineWidth(const Font& font, const std::string& line) {
  // Measured in glyphs, since a two-byte UTF-8 character is one character of the font.
  const std::string glyphs = MessageBoxGlyphs(line);
  return FontMeasure(font, glyphs.c_str(), static_cast<int>(glyphs.size()));
}

// line cut into pieces no wider than width, each at least one character.
void AddWrapped(std::vector<std::string>& lines, const std::string& line, const Font& font, int width) {
  std::size_t start = 0;
  // The body runs once even for an empty line, which keeps blank lines in the box.
  do {
    std::size_t end = start;
    int used = 0;
    while (end < line.size()) {
      const std::size_t bytes = CharacterBytes(line, end);
      const int advance = LineWidth(font, line.substr(end, bytes));
      // The first character of a piece is taken even when wider than width; otherwise start would
      // never advance. With width 20 and characters 8 wide, two fit (16) and the third (24) begins
      // the next piece.
      if (end > start && used + advance > width) break;
      used += advance;
      end += bytes;
    }
    lines.push_back(line.substr(start, end - start));
    start = end;
  } while (start < line.size());
}

}  // namespace

std::string MessageBoxLayoutText(const char* text) {
  std::string shown;
  if (text == nullptr) return shown;
  // Counts characters, not bytes, so a tab after accented letters still lands on its stop.
  int column = 0;
  const unsigned char* at = reinterpret_cast<const unsigned char*>(text);
  while (*at != 0) {
    const unsigned char byte = *at;
    if (byte == '\t') {
      // At least one blank: from column 3 a tab adds 5, from column 8 it adds 8.
      do {
        shown.push_back(' ');
        ++column;
      } while (column % 8 != 0);
      ++at;
      continue;
    }
    if (byte == '\n' || byte == '\r') {
      shown.push_back(static_cast<char>(byte));
      column = 0;
      ++at;
      continue;
    }
    if (byte < 0x80) {
      shown.push_back(static_cast<char>(byte));
    } else if (const int length = Utf8Length(at); length > 0) {
      shown.append(reinterpret_cast<const char*>(at), static_cast<std::size_t>(length));
      // The shared step at the loop's end takes the remaining byte.
      at += length - 1;
    } else {  // one 8-bit character of ISO 8859-1, two bytes of UTF-8
      // For example E9 becomes C3 A9.
      shown.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      shown.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
    ++column;
    ++at;
  }
  return shown;
}

std::string MessageBoxGlyphs(const std::string& line) {
  std::string glyphs;
  for (std::size_t at = 0; at < line.size();) {
    const unsigned char* character = reinterpret_cast<const unsigned char*>(line.c_str() + at);
    const int length = Utf8Length(character);
    // Leads C2 and C3 cover U+0080 to U+00FF, which fit one byte: C3 A9 gives E9 again.
    if (length == 2 && character[0] <= 0xC3) {
      glyphs.push_back(static_cast<char>(((character[0] & 0x1F) << 6) | (character[1] & 0x3F)));
    } else {
      glyphs.push_back(length == 0 ? static_cast<char>(character[0]) : '?');
    }
    at += length > 0 ? static_cast<std::size_t>(length) : 1;
  }
  return glyphs;
}

MessageBoxScale MessageBoxScaleFor(int desktopWidth, int desktopHeight) {
  Letterbox box{};
  // A 1920 x 1080 desktop gives 1080/768; 800 x 600 gives 800/1024, below 1, so the box stays at
  // 1x.
  if (!LetterboxFor(desktopWidth, desktopHeight, box) || box.scale.number < box.scale.unit) return MessageBoxScale{1, 1};
  return MessageBoxScale{box.scale.number, box.scale.unit};
}

int MessageBoxScaled(int oneX, MessageBoxScale scale) {
  const std::uint64_t number = scale.number, unit = scale.unit > 0 ? scale.unit : 1;
  // Half the unit is added before dividing, in 64 bits so the product cannot overflow: 14 at
  // 1080/768 is (15120 + 384) / 768 = 20. oneX must not be negative, as it is widened to unsigned.
  return static_cast<int>((static_cast<std::uint64_t>(oneX) * number + unit / 2) / unit);
}

MessageBoxLayout MessageBoxLayoutFor(const char* text, const Font& font, MessageBoxScale scale, int iconSide,
                                     int maxWidth, int maxHeight) {
  MessageBoxLayout layout{};
  const int padding = MessageBoxScaled(MessageBoxPadding, scale);
  const int icon = iconSide > 0 ? MessageBoxScaled(iconSide, scale) : 0;
  const int buttonWidth = MessageBoxScaled(MessageBoxButtonWidth, scale);
  const int buttonHeight = MessageBoxScaled(MessageBoxButtonHeight, scale);
  layout.lineHeight = MessageBoxScaled(MessageBoxCellHeight + MessageBoxLineGap, scale);
  layout.textLeft = padding + (icon > 0 ? icon + padding : 0);
  layout.textTop = padding;
  // At least one M wide, however narrow the desktop.
  const int textRoom = std::max(maxWidth - layout.textLeft - padding, FontMeasure(font, "M", 1));

  // Lines end at a line feed, a carriage return, or the two together.
  const std::string shown = MessageBoxLayoutText(text);
  std::size_t start = 0;
  // With <=, empty text or text ending in a line break still yields a last, empty line; the break
  // below ends the loop.
  while (start <= shown.size()) {
    std::size_t end = shown.find_first_of("\r\n", start);
    if (end == std::string::npos) end = shown.size();
    AddWrapped(layout.lines, shown.substr(start, end - start), font, textRoom);
    if (end == shown.size()) break;
    start = end + (shown.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  const int chrome = layout.textTop + padding + buttonHeight + padding;
  // Whole lines only, and at least one even on a desktop too short for it. At 1x chrome is 68, so
  // a height of 768 leaves 700 / 18 = 38 lines.
  const int roomLines = std::max(1, (maxHeight - chrome) / layout.lineHeight);
  if (static_cast<int>(layout.lines.size()) > roomLines) layout.lines.resize(static_cast<std::size_t>(roomLines));

  // Measured after the cut, so lines left out do not widen the box.
  int textWidth = 0;
  for (const std::string& line : layout.lines) textWidth = std::max(textWidth, LineWidth(font, line));
  const int textHeight = static_cast<int>(layout.lines.size()) * layout.lineHeight;
  // Short text still leaves room for the button and its padding, 116 pixels at 1x.
  layout.width = std::max(layout.textLeft + textWidth + padding, buttonWidth + 2 * padding);
  // A sign taller than the text sets the height, so the button stays below both.
  const int body = std::max(textHeight, icon);
  layout.height = layout.textTop + body + padding + buttonHeight + padding;
  layout.icon = icon > 0 ? SurfaceRect{padding, padding, padding + icon, padding + icon} : SurfaceRect{0, 0, 0, 0};
  const int buttonLeft = (layout.width - buttonWidth) / 2;
  const int buttonTop = layout.height - padding - buttonHeight;
  layout.button = SurfaceRect{buttonLeft, buttonTop, buttonLeft + buttonWidth, buttonTop + buttonHeight};
  return layout;
}
