#include "platform/screen/window.h"

#include <cstdio>
#include <limits>

#include "platform/screen/display_loss.h"
#include "platform/screen/display_loss_internal.h"
#include "platform/screen/present_internal.h"
#include "platform/screen/surface.h"
#include "platform/screen/window_internal.h"
#include "platform/screen/x11_pending_internal.h"
#include "platform/system/clock.h"
#include "platform/system/fatal_lines.h"
#include "platform/system/process_internal.h"
#include "platform/seam.h"
#include "platform/system/verbose.h"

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
  std::int32_t videoStarted;
  std::int32_t showsNothing;  // SDL's dummy driver: no screen anybody could look at
  int cursorCount;
  Message queue[QueueCapacity];
  int queueFirst;
  int queueCount;
  std::int32_t pumpTaken;         // flag: this round of peeks has taken the system's events already
  std::int32_t pumpedSincePresent;  // flag: a peek took them since the last present
  std::int32_t closeWaiting;  // flag beside the queue: a close is never lost to a full one
  std::int32_t resized;       // flag: the window changed size since the screen last took it
  std::int32_t exposed;       // flag: the window lost what it showed since the screen last took it
  Timer timers[TimerCapacity];
};

WindowState state{};
std::int32_t displayReached = 0;  // flag: the last WindowOpen got past the driver's check

void QueuePush(const Message& message) {
  if (message.kind == MessageKind::Close) {
    state.closeWaiting = 1;
    return;
  }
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

// Whatever the window showed may be gone or the wrong size: the facts the screen takes.
void NoteWindowEvent(Uint8 windowEvent) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {  // the library has let the window's surface go
      int width = 0, height = 0;
      SDL_GetWindowSizeInPixels(state.window, &width, &height);
      LetterboxMeasure(width, height);  // a click queued behind this event is mapped with the new box
      state.resized = 1;
      state.exposed = 1;
      break;
    }
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      state.exposed = 1;
      break;
    default:
      break;
  }
}

// Takes every event the library holds and queues the ones the game sees.
void PumpSystem() {
  if (state.window == nullptr) return;
  // One look at the X connection, and SDL's pump only when it holds something; SDL_PollEvent would
  // look again for every event it hands out. What SDL queued itself is taken either way.
  if (X11PendingWantsPump()) {
    SDL_PumpEvents();
    X11PendingPumped();
  }
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    Message message{MessageKind::Other, 0, 0, 0, 0};
    switch (event.type) {
      case SDL_KEYUP:
        message.kind = MessageKind::KeyUp;
        message.key = KeyCode(event.key.keysym.sym);
        break;
      case SDL_MOUSEBUTTONUP:
        message.kind = event.button.button == SDL_BUTTON_LEFT    ? MessageKind::LeftButtonUp
                       : event.button.button == SDL_BUTTON_RIGHT ? MessageKind::RightButtonUp
                                                                 : MessageKind::Other;
        message.x = event.button.x;
        message.y = event.button.y;
        LetterboxClickToLogical(message.x, message.y);
        break;
      case SDL_WINDOWEVENT:
        NoteWindowEvent(event.window.event);
        continue;
      case SDL_QUIT:  // the window's close; the end signals come through ProcessTakeCloseRequest
        message.kind = MessageKind::Close;
        break;
      default:
        continue;
    }
    QueuePush(message);
  }
  if (ProcessTakeCloseRequest()) QueuePush(Message{MessageKind::Close, 0, 0, 0, 0});
}

bool Due(const Timer& timer, std::uint32_t now) { return now - timer.due < 0x80000000u; }

// With no display to reach, the library falls through to drivers that draw into memory nobody sees
// (offscreen, dummy), and a whole game would play unseen. Those count only when asked for by name
// (SDL_VIDEODRIVER, possibly a comma-separated list), as the headless tests do.
bool DriverShowsAPerson() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  const VideoDriver kind = WindowVideoDriver();
  if (kind != VideoDriver::Dummy && kind != VideoDriver::Offscreen) return true;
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

// Read like every picture (a regular file, its header checked); white is see-through.
void SetIcon(SDL_Window* window, const char* file) {
  Bitmap* bitmap = BitmapLoad(file);
  Surface* icon = bitmap != nullptr ? BitmapConvert(*bitmap) : nullptr;
  BitmapFree(bitmap);
  if (icon == nullptr) return;
  SDL_SetColorKey(icon->Native(), SDL_TRUE, SurfaceColorKey);  // SDL turns the key into alpha
  SDL_SetWindowIcon(window, icon->Native());
  delete icon;
}

// Full screen in the desktop's own terms (_NET_WM_STATE_FULLSCREEN), so that a window manager keeps it
// above its panels; made on the desktop's place and size, which is where it stays on an X server with no
// window manager to act on the state. The window of --window is the player's to resize, maximise or make
// full screen: the present letterboxes into whatever size it is given.
SDL_Rect PlannedPlace(std::int32_t windowed) {
  if (std::int32_t width = 0, height = 0; SeamWindowSize(width, height)) return SDL_Rect{0, 0, width, height};
  if (windowed != 0) return SDL_Rect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ScreenWidth, ScreenHeight};
  SDL_Rect place{0, 0, ScreenWidth, ScreenHeight};
  if (SDL_GetDisplayBounds(0, &place) != 0 || place.w <= 0 || place.h <= 0) {
    place = SDL_Rect{0, 0, ScreenWidth, ScreenHeight};
  }
  return place;
}

}  // namespace

VideoDriver WindowVideoDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return VideoDriver::Absent;
  if (SDL_strcasecmp(driver, "x11") == 0) return VideoDriver::X11;
  if (SDL_strcasecmp(driver, "dummy") == 0) return VideoDriver::Dummy;
  if (SDL_strcasecmp(driver, "offscreen") == 0) return VideoDriver::Offscreen;
  return VideoDriver::Other;
}

bool WindowShowsNothing() { return state.showsNothing != 0; }

bool WindowTakeResized() {
  const bool resized = state.resized != 0;
  state.resized = 0;
  return resized;
}

bool WindowTakeExposed() {
  const bool exposed = state.exposed != 0;
  state.exposed = 0;
  return exposed;
}
void WindowCollectEvents() { PumpSystem(); }

void WindowCollectEventsOncePerFrame() {
  if (state.pumpedSincePresent != 0) {
    state.pumpedSincePresent = 0;
    return;
  }
  PumpSystem();
}

bool WindowPlannedSize(std::int32_t windowed, int& width, int& height) {
  if (state.videoStarted == 0) return false;
  const SDL_Rect place = PlannedPlace(windowed);
  width = place.w;
  height = place.h;
  return true;
}

bool WindowConnect() {
  if (state.videoStarted != 0) return true;
  // The end signals are ours (platform/process.h): SDL's handlers would hold a SIGTERM back while the
  // introductory box is up.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  state.videoStarted = 1;
  return true;
}

bool WindowOpen(const char* title, std::int32_t windowed, const char* iconFile) {
  if (state.window != nullptr) return true;
  if (!WindowConnect()) return false;
  displayReached = 0;
  if (!DriverShowsAPerson()) {
    WindowClose();
    return false;
  }
  displayReached = 1;
  const SDL_Rect place = PlannedPlace(windowed);
  // A test's desktop size is a window of that size: the dummy driver's desktop is 1024 x 768 alone.
  std::int32_t testWidth = 0, testHeight = 0;
  const bool testSize = SeamWindowSize(testWidth, testHeight);
  const Uint32 flags = windowed != 0 || testSize ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_FULLSCREEN_DESKTOP;
  state.window = SDL_CreateWindow(title, place.x, place.y, place.w, place.h, flags | SDL_WINDOW_SHOWN);
  if (state.window != nullptr && iconFile != nullptr) SetIcon(state.window, iconFile);
  if (state.window != nullptr) {
    VerboseSay("video driver %s, %s %d x %d", SDL_GetCurrentVideoDriver(),
               windowed != 0 ? "a window of" : "full screen on the desktop's", place.w, place.h);
  }
  if (state.window == nullptr || !PresentStart(state.window)) {
    // A display is there but cannot take the window (an 8-bit screen, say): the library says why.
    FatalLinesSay("the display cannot show the game's window: %s", SDL_GetError());
    WindowClose();
    return false;
  }
  state.showsNothing = WindowVideoDriver() == VideoDriver::Dummy ? 1 : 0;
  if (WindowVideoDriver() == VideoDriver::X11) DisplayLossWatchX11();
  X11PendingWatch(state.window);
  SDL_ShowCursor(SDL_DISABLE);
  state.cursorCount = 0;
  SDL_RaiseWindow(state.window);
  DisplayLossWatchEndSignals();
  ProcessCatchEndSignals(true);
  return true;
}

void WindowClose() {
  ProcessCatchEndSignals(false);
  X11PendingStop();
  PresentStop();
  if (state.window != nullptr) SDL_DestroyWindow(state.window);
  const bool videoStarted = state.videoStarted != 0;
  state = WindowState{};
  if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowDisplayReached() { return displayReached != 0; }

bool WindowIsOpen() { return state.window != nullptr; }

bool WindowSizeInPixels(int& width, int& height) {
  if (state.window == nullptr) return false;
  SDL_GetWindowSizeInPixels(state.window, &width, &height);
  return true;
}

bool WindowSetSizeInPixels(int width, int height) {
  if (state.window == nullptr) return false;
  SDL_SetWindowSize(state.window, width, height);
  return true;
}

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
  // The system is asked once per round of peeks (the frame's pump), not once per message handed out.
  if (state.pumpTaken == 0) {
    PumpSystem();
    state.pumpTaken = 1;
    state.pumpedSincePresent = 1;
  }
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
  if (state.closeWaiting != 0) {  // after the input that came before it, before any tick
    state.closeWaiting = 0;
    message = Message{MessageKind::Close, 0, 0, 0, 0};
    return true;
  }
  for (Timer& timer : state.timers) {
    if (timer.used == 0 || timer.pending == 0) continue;
    timer.pending = 0;
    timer.due = now + timer.period;  // unsigned: wraps with the clock
    message = Message{MessageKind::Timer, 0, 0, 0, timer.id};
    return true;
  }
  state.pumpTaken = 0;  // the round is over: the next peek asks the system again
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
  // Any caller may raise it without end: it stops at the top instead of overflowing.
  if (state.cursorCount < std::numeric_limits<int>::max()) ++state.cursorCount;
  if (state.window != nullptr && state.cursorCount >= 1) SDL_ShowCursor(SDL_ENABLE);
  return state.cursorCount;
}

void WindowQueueMessage(const Message& message) {
  PumpSystem();  // what the system already holds came first
  QueuePush(message);
}
