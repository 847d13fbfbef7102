#include "platform/screen/message_box.h"

#include <SDL.h>

#include <cstdio>

#include "platform/test_doors_internal.h"

namespace {

// Length of the well-formed UTF-8 sequence at text, or 0 when it is none. The second byte's range shuts
// out overlong forms (after E0, F0), surrogates (after ED) and what lies above U+10FFFF (after F4).
int Utf8Length(const unsigned char* text) {
  const unsigned char lead = text[0];
  int length = 0;
  unsigned char low = 0x80, high = 0xBF;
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
  if (text[1] < low || text[1] > high) return 0;
  for (int i = 2; i < length; ++i) {
    if ((text[i] & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

std::string MessageBoxLayoutText(const char* text) {
  std::string shown;
  if (text == nullptr) return shown;
  int column = 0;
  const unsigned char* at = reinterpret_cast<const unsigned char*>(text);
  while (*at != 0) {
    const unsigned char byte = *at;
    if (byte == '\t') {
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
      at += length - 1;
    } else {  // one 8-bit character of ISO 8859-1, two bytes of UTF-8
      shown.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      shown.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
    ++column;
    ++at;
  }
  return shown;
}

void MessageBoxWarning(const char* title, const char* text) {
  if (testDoors.messageBoxHook != nullptr) testDoors.messageBoxHook(title, text);
  if (testDoors.clockVirtual != 0) return;
  const std::string shownTitle = MessageBoxLayoutText(title);
  const std::string shownText = MessageBoxLayoutText(text);
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, shownTitle.c_str(), shownText.c_str(), nullptr) != 0) {
    std::fprintf(stderr, "%s\n%s\n", shownTitle.c_str(), shownText.c_str());
  }
}
