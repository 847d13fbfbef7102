// The box's window: made, drawn and answered here, in this process, on whatever video driver SDL runs,
// so that an end signal ends it with the game and no helper program is needed.
#include "platform/screen/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <memory>

#include "platform/screen/message_box_internal.h"
#include "platform/screen/surface.h"
#include "platform/screen/text.h"
#include "platform/screen/window.h"
#include "platform/screen/window_internal.h"
#include "platform/seam.h"

namespace {

constexpr std::int32_t RegularWeight = 400;
constexpr std::uint32_t InkColour = 0x000000;
constexpr std::uint32_t ButtonFace = 0xE1E1E1;
constexpr std::uint32_t ButtonPressedFace = 0xCCE4F7;
constexpr std::uint32_t FocusBorder = 0x0078D7;  // the button that Return presses

void Fill(Surface& target, SurfaceRect r, std::uint32_t colour) {
  for (int y = std::max(r.top, 0); y < std::min(r.bottom, target.Height()); ++y) {
    std::uint32_t* row = target.Row(y);
    for (int x = std::max(r.left, 0); x < std::min(r.right, target.Width()); ++x) row[x] = colour;
  }
}

// A border of thickness pixels just inside r.
void Border(Surface& target, SurfaceRect r, int thickness, std::uint32_t colour) {
  Fill(target, SurfaceRect{r.left, r.top, r.right, r.top + thickness}, colour);
  Fill(target, SurfaceRect{r.left, r.bottom - thickness, r.right, r.bottom}, colour);
  Fill(target, SurfaceRect{r.left, r.top, r.left + thickness, r.bottom}, colour);
  Fill(target, SurfaceRect{r.right - thickness, r.top, r.right, r.bottom}, colour);
}

// The focus ring: dots of dot x dot pixels, one dot apart, just inside r.
void DottedBorder(Surface& target, SurfaceRect r, int dot, std::uint32_t colour) {
  for (int x = r.left; x + dot <= r.right; x += 2 * dot) {
    Fill(target, SurfaceRect{x, r.top, x + dot, r.top + dot}, colour);
    Fill(target, SurfaceRect{x, r.bottom - dot, x + dot, r.bottom}, colour);
  }
  for (int y = r.top; y + dot <= r.bottom; y += 2 * dot) {
    Fill(target, SurfaceRect{r.left, y, r.left + dot, y + dot}, colour);
    Fill(target, SurfaceRect{r.right - dot, y, r.right, y + dot}, colour);
  }
}

void WriteLeft(Surface& target, const Font& font, int x, int y, const std::string& glyphs) {
  const int length = static_cast<int>(glyphs.size());
  TextWriteRight(target, font, x + FontMeasure(font, glyphs.c_str(), length), y, glyphs.c_str(), length);
}

// The sign at the box's size: the 1x picture as it is at its own size, else resampled from the larger one
// (or the 1x one when that cannot be read).
void DrawIcon(Surface& target, SurfaceRect place, const MessageBoxIcon& icon) {
  const int width = place.right - place.left, height = place.bottom - place.top;
  const bool own = width == icon.side && height == icon.side;
  std::unique_ptr<Surface> picture(!own && icon.largeFile != nullptr ? PngLoad(icon.largeFile, 0) : nullptr);
  if (picture == nullptr && icon.file != nullptr) {
    Bitmap* bitmap = BitmapLoad(icon.file);
    picture.reset(bitmap != nullptr ? BitmapConvert(*bitmap) : nullptr);
    BitmapFree(bitmap);
  }
  if (picture == nullptr) return;
  if (picture->Width() != width || picture->Height() != height) picture.reset(SurfaceResample(*picture, width, height));
  if (picture != nullptr) SurfaceBlitAt(target, place.left, place.top, *picture, SurfaceRect{0, 0, width, height});
}

struct Box {
  SDL_Window* window = nullptr;
  Font* font = nullptr;
  std::unique_ptr<Surface> picture;
  MessageBoxLayout layout;
  MessageBoxScale scale{1, 1};
  std::int32_t pressed = 0;  // flag: the pointer went down on OK and has not come up

  ~Box() {
    if (window != nullptr) SDL_DestroyWindow(window);
    // Its close and its last input are the box's: the game window to come does not see them.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    FontDelete(font);
  }

  void DrawButton() {
    const SurfaceRect& b = layout.button;
    const int line = MessageBoxScaled(1, scale);
    Fill(*picture, b, pressed != 0 ? ButtonPressedFace : ButtonFace);
    Border(*picture, b, 2 * line, FocusBorder);
    const int inset = 4 * line;
    DottedBorder(*picture, SurfaceRect{b.left + inset, b.top + inset, b.right - inset, b.bottom - inset}, line,
                 InkColour);
    const std::string label = MessageBoxButtonLabel;
    const int labelWidth = FontMeasure(*font, label.c_str(), static_cast<int>(label.size()));
    const int cell = MessageBoxScaled(MessageBoxCellHeight, scale);
    WriteLeft(*picture, *font, (b.left + b.right - labelWidth) / 2, (b.top + b.bottom - cell) / 2, label);
  }

  void Draw(const MessageBoxIcon* icon) {
    Fill(*picture, SurfaceRect{0, 0, picture->Width(), picture->Height()}, MessageBoxFaceColour);
    if (icon != nullptr && layout.icon.right > layout.icon.left) DrawIcon(*picture, layout.icon, *icon);
    const int gap = MessageBoxScaled(MessageBoxLineGap, scale) / 2;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
      const int top = layout.textTop + static_cast<int>(i) * layout.lineHeight + gap;
      WriteLeft(*picture, *font, layout.textLeft, top, MessageBoxGlyphs(layout.lines[i]));
    }
    DrawButton();
  }

  void Present() {
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    if (shown == nullptr) return;
    SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 0xF0, 0xF0, 0xF0));
    SDL_BlitSurface(picture->Native(), nullptr, shown, nullptr);
    SDL_UpdateWindowSurface(window);
  }

  bool OnButton(int x, int y) const {
    return x >= layout.button.left && x < layout.button.right && y >= layout.button.top && y < layout.button.bottom;
  }

  // Until the player closes the box.
  void Answer() {
    std::int32_t keyDown[3] = {0, 0, 0};  // Return (or Enter), Space, Escape: went down in the box
    for (;;) {
      SDL_Event event;
      if (SDL_WaitEvent(&event) == 0) return;  // the display is gone
      switch (event.type) {
        case SDL_QUIT:
          return;
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_CLOSE) return;
          if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
              event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            Present();
          }
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          const SDL_Keycode key = event.key.keysym.sym;
          const int which = key == SDLK_RETURN || key == SDLK_KP_ENTER ? 0
                            : key == SDLK_SPACE                        ? 1
                            : key == SDLK_ESCAPE                       ? 2
                                                                       : -1;
          if (which < 0) break;
          // On the release, as a button does, and only of a key pressed here: a key held as the box
          // came up does not close it.
          if (event.type == SDL_KEYDOWN) keyDown[which] = 1;
          if (event.type == SDL_KEYUP && keyDown[which] != 0) return;
          break;
        }
        case SDL_MOUSEBUTTONDOWN:
          if (event.button.button == SDL_BUTTON_LEFT && OnButton(event.button.x, event.button.y)) {
            pressed = 1;
            DrawButton();
            Present();
          }
          break;
        case SDL_MOUSEBUTTONUP:
          if (event.button.button != SDL_BUTTON_LEFT || pressed == 0) break;
          if (OnButton(event.button.x, event.button.y)) return;
          pressed = 0;
          DrawButton();
          Present();
          break;
        default:
          break;
      }
    }
  }
};

// Made, shown and answered; false when it could not be made.
bool Run(const char* title, const char* text, const MessageBoxIcon* icon) {
  int desktopWidth = 0, desktopHeight = 0;
  if (!WindowPlannedSize(0, desktopWidth, desktopHeight)) return false;
  Box box;
  box.scale = MessageBoxScaleFor(desktopWidth, desktopHeight);
  box.font = FontCreate(FontGameFace, MessageBoxScaled(MessageBoxCellHeight, box.scale), RegularWeight);
  if (box.font == nullptr) return false;
  const int iconSide = icon != nullptr ? icon->side : 0;
  box.layout = MessageBoxLayoutFor(text, *box.font, box.scale, iconSide, desktopWidth, desktopHeight);
  box.picture = std::make_unique<Surface>(box.layout.width, box.layout.height, 0);
  if (!box.picture->HasPixels()) return false;
  box.Draw(icon);
  // X11 gives a window surface of its own; left to itself SDL builds it out of a GL renderer instead
  // (Mesa, its JIT and a thread a core, for a still picture; under the address sanitizer's unwinding
  // allocator the JIT deadlocks on libgcc's frame-table lock) and keeps that way for every window after,
  // the game's too, so it is refused here as the game's window surface refuses it. Wayland has no such
  // surface: there the GL one is the only one. SDL reads the hint as it makes the first surface.
  const bool ownSurface = WindowVideoDriver() == VideoDriver::X11;
  if (ownSurface) SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  const std::string shownTitle = MessageBoxLayoutText(title);
  box.window = SDL_CreateWindow(shownTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, box.layout.width,
                                box.layout.height, SDL_WINDOW_SHOWN);
  if (box.window == nullptr) return false;
  SDL_RaiseWindow(box.window);
  box.Present();
  if (ownSurface) SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  MessageBoxShown shown{0, 0, &box.layout, box.picture.get()};
  SDL_GetWindowPosition(box.window, &shown.x, &shown.y);
  SeamMessageBoxShown(shown);
  box.Answer();
  return true;
}

}  // namespace

bool MessageBoxShow(const char* title, const char* text, const MessageBoxIcon* icon) {
  if (SeamMessageBox(title, text)) return true;
  // Connected here only when nobody was, and left as found.
  int width = 0, height = 0;
  const bool connectedBefore = WindowPlannedSize(0, width, height);
  if (!connectedBefore && !WindowConnect()) return false;
  // Nobody could read or close a box on these: it would block for ever.
  const VideoDriver driver = WindowVideoDriver();
  const bool shown = driver != VideoDriver::Dummy && driver != VideoDriver::Offscreen && Run(title, text, icon);
  if (!connectedBefore) WindowClose();
  return shown;
}

void MessageBoxWarning(const char* title, const char* text, const MessageBoxIcon* icon) {
  if (MessageBoxShow(title, text, icon)) return;
  const std::string shownTitle = MessageBoxLayoutText(title);
  const std::string shownText = MessageBoxLayoutText(text);
  std::fprintf(stderr, "%s\n%s\n", shownTitle.c_str(), shownText.c_str());
}
