#include "platform/window.h"

#include <limits>

#include "platform/clock.h"
#include "platform/display_loss.h"
#include "platform/window_native.h"

namespace {

// Messages waiting; fills only while a frame takes no input (animations), a few dozen at most.
constexpr int QueueCapacity = 512;
constexpr int TimerCapacity = 8;

struct Timer {
  std::int32_t used;
  std::uint32_t id;
  std::uint32_t period;
  std::uint32_t due;
  std::int32_t pending;
};

struct WindowState {
  SDL_Window* window;
  SDL_Renderer* renderer;
  SDL_Texture* texture;
  std::int32_t videoStarted;
  std::int32_t showsNothing;  // SDL's dummy driver: no screen anybody could look at
  int cursorCount;
  Message queue[QueueCapacity];
  int queueFirst;
  int queueCount;
  Timer timers[TimerCapacity];
};

WindowState state{};

void QueuePush(const Message& message) {
  if (state.queueCount == QueueCapacity) return;  // full: the newest input is lost, never an old one
  state.queue[(state.queueFirst + state.queueCount) % QueueCapacity] = message;
  ++state.queueCount;
}

std::uint32_t KeyCode(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<std::uint32_t>(key - SDLK_a) + 0x41;
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<std::uint32_t>(key - SDLK_0) + 0x30;
  switch (key) {
    case SDLK_KP_PLUS:
      return KeyAdd;
    case SDLK_KP_MINUS:
      return KeySubtract;
    case SDLK_RETURN:
      return KeyReturn;
    case SDLK_ESCAPE:
      return KeyEscape;
    case SDLK_SPACE:
      return KeySpace;
    case SDLK_PLUS:
    case SDLK_EQUALS:
      return KeyPlus;
    case SDLK_MINUS:
      return KeyMinus;
    default:
      return KeyOther;
  }
}

// Takes every event the library holds and queues the ones the game sees.
void PumpSystem() {
  if (state.window == nullptr) return;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    Message message{MessageKind::Other, 0, 0, 0, 0};
    switch (event.type) {
      case SDL_KEYUP:
        message.kind = MessageKind::KeyUp;
        message.key = KeyCode(event.key.keysym.sym);
        break;
      case SDL_MOUSEBUTTONUP:
        // The renderer's logical size has already turned the position into 1024 x 768 coordinates.
        message.kind = event.button.button == SDL_BUTTON_LEFT    ? MessageKind::LeftButtonUp
                       : event.button.button == SDL_BUTTON_RIGHT ? MessageKind::RightButtonUp
                                                                 : MessageKind::Other;
        message.x = event.button.x;
        message.y = event.button.y;
        break;
      case SDL_QUIT:  // the window's close, and SIGTERM / SIGINT, all end here
        message.kind = MessageKind::Close;
        break;
      default:
        continue;
    }
    QueuePush(message);
  }
}

bool Due(const Timer& timer, std::uint32_t now) { return now - timer.due < 0x80000000u; }

// With no display to reach, the library falls through to drivers that draw into memory nobody sees
// (offscreen, dummy), and a whole game would play unseen. Those count only when asked for by name
// (SDL_VIDEODRIVER, possibly a comma-separated list), as the headless tests do.
bool DriverShowsAPerson() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  if (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0) return true;
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const std::size_t length = SDL_strlen(driver);
  for (const char* at = asked; at != nullptr && *at != '\0';) {
    const char* end = SDL_strchr(at, ',');
    const std::size_t itemLength = end != nullptr ? static_cast<std::size_t>(end - at) : SDL_strlen(at);
    if (itemLength == length && SDL_strncasecmp(at, driver, length) == 0) return true;
    at = end != nullptr ? end + 1 : nullptr;
  }
  return false;
}

}  // namespace

SDL_Renderer* WindowNativeRenderer() { return state.renderer; }
SDL_Texture* WindowNativeScreenTexture() { return state.texture; }
bool WindowNativeShowsNothing() { return state.showsNothing != 0; }
void WindowNativeCollectEvents() { PumpSystem(); }

bool WindowOpen(const char* title) {
  if (state.window != nullptr) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  state.videoStarted = 1;
  if (!DriverShowsAPerson()) {
    WindowClose();
    return false;
  }
  SDL_Rect desktop{0, 0, ScreenWidth, ScreenHeight};
  if (SDL_GetDisplayBounds(0, &desktop) != 0 || desktop.w <= 0 || desktop.h <= 0) {
    desktop = SDL_Rect{0, 0, ScreenWidth, ScreenHeight};
  }
  // Nearest scaling keeps every pixel of the 1024 x 768 picture sharp on a larger desktop.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
#if defined(__SANITIZE_ADDRESS__)
  // Sanitizer builds (tests only) draw with the library's software renderer unless told otherwise: Mesa's
  // GL driver is unloaded before the leak check runs, so its own leaks cannot be suppressed by name.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
#endif
  state.window =
      SDL_CreateWindow(title, desktop.x, desktop.y, desktop.w, desktop.h, SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
  if (state.window != nullptr) state.renderer = SDL_CreateRenderer(state.window, -1, 0);
  if (state.renderer != nullptr && SDL_RenderSetLogicalSize(state.renderer, ScreenWidth, ScreenHeight) == 0) {
    state.texture = SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, ScreenWidth,
                                      ScreenHeight);
  }
  if (state.texture == nullptr) {
    WindowClose();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  state.showsNothing = driver != nullptr && SDL_strcmp(driver, "dummy") == 0 ? 1 : 0;
  if (driver != nullptr && SDL_strcmp(driver, "x11") == 0) DisplayLossWatchX11();
  SDL_ShowCursor(SDL_DISABLE);
  state.cursorCount = 0;
  SDL_RaiseWindow(state.window);
  SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, 255);
  SDL_RenderClear(state.renderer);
  SDL_RenderPresent(state.renderer);
  return true;
}

void WindowClose() {
  if (state.texture != nullptr) SDL_DestroyTexture(state.texture);
  if (state.renderer != nullptr) SDL_DestroyRenderer(state.renderer);
  if (state.window != nullptr) SDL_DestroyWindow(state.window);
  const bool videoStarted = state.videoStarted != 0;
  state = WindowState{};
  if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowIsOpen() { return state.window != nullptr; }

WindowRect WindowClientRect() {
  if (state.window == nullptr) return WindowRect{0, 0, 0, 0};
  return WindowRect{0, 0, ScreenWidth, ScreenHeight};
}

WindowRect WindowScreenRect() {
  if (state.window == nullptr) return WindowRect{0, 0, 0, 0};
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(state.window, &x, &y);
  return WindowRect{x, y, x + ScreenWidth, y + ScreenHeight};
}

bool WindowPeekMessage(Message& message) {
  PumpSystem();
  const std::uint32_t now = ClockTicks();
  for (Timer& timer : state.timers) {
    if (timer.used != 0 && timer.pending == 0 && Due(timer, now)) timer.pending = 1;
  }
  if (state.queueCount > 0) {
    message = state.queue[state.queueFirst];
    state.queueFirst = (state.queueFirst + 1) % QueueCapacity;
    --state.queueCount;
    return true;
  }
  for (Timer& timer : state.timers) {
    if (timer.used == 0 || timer.pending == 0) continue;
    timer.pending = 0;
    timer.due = now + timer.period;  // unsigned: wraps with the clock
    message = Message{MessageKind::Timer, 0, 0, 0, timer.id};
    return true;
  }
  return false;
}

std::uintptr_t WindowStartTimer(std::uint32_t id, std::uint32_t periodMilliseconds) {
  Timer* slot = nullptr;
  for (Timer& timer : state.timers) {
    if (timer.used != 0 && timer.id == id) slot = &timer;
  }
  for (Timer& timer : state.timers) {
    if (slot == nullptr && timer.used == 0) slot = &timer;
  }
  if (slot == nullptr) return 0;
  const std::uint32_t period = periodMilliseconds > 0 ? periodMilliseconds : 1;
  *slot = Timer{1, id, period, ClockTicks() + period, 0};
  return id;
}

void WindowStopTimer(std::uintptr_t id) {
  for (Timer& timer : state.timers) {
    if (timer.used != 0 && timer.id == id) timer = Timer{};
  }
}

int WindowShowCursor() {
  // The game raises the count once a frame for ever: it stops at the top instead of overflowing.
  if (state.cursorCount < std::numeric_limits<int>::max()) ++state.cursorCount;
  if (state.window != nullptr && state.cursorCount >= 1) SDL_ShowCursor(SDL_ENABLE);
  return state.cursorCount;
}

void WindowInjectMessage(const Message& message) {
  PumpSystem();  // what the system already holds came first
  QueuePush(message);
}
