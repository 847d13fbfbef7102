// The window and its input queue over SDL: one borderless window over the desktop (or a 1024 x 768 one)
// shows the 1024 x 768 logical screen, letterboxed at the window's own resolution; input comes back in
// those logical coordinates, and the game's timers are made in the pump from the clock.
#pragma once

#include <cstdint>

#include "geometry/screen_size.h"

enum class MessageKind { KeyUp, Timer, LeftButtonUp, RightButtonUp, Close, Other };

struct Message {
  MessageKind kind;
  std::uint32_t key;  // KeyUp: the key code
  std::int32_t x;     // button releases: logical position, may lie outside 0..1023 / 0..767
  std::int32_t y;
  std::uint32_t timerId;  // Timer: the identifier given to WindowStartTimer
};

// Key codes of the keys the game reacts to. Letters are their capital ASCII code (Q is 0x51),
// digits their ASCII code; every other key has a code that is none of these three (KeyOther if unnamed).
inline constexpr std::uint32_t KeyQ = 0x51;
inline constexpr std::uint32_t KeyAdd = 0x6B;       // numeric keypad plus
inline constexpr std::uint32_t KeySubtract = 0x6D;  // numeric keypad minus
inline constexpr std::uint32_t KeyReturn = 0x0D;
inline constexpr std::uint32_t KeyEscape = 0x1B;
inline constexpr std::uint32_t KeySpace = 0x20;
inline constexpr std::uint32_t KeyPlus = 0xBB;   // main keyboard "+" / "="
inline constexpr std::uint32_t KeyMinus = 0xBD;  // main keyboard "-"
inline constexpr std::uint32_t KeyOther = 0xFF;

struct WindowRect {
  int left;
  int top;
  int right;  // exclusive
  int bottom;
};

// Opens the one window and its way of presenting, the cursor display count at 0 (hidden): borderless over the whole
// desktop, or with windowed 1 a 1024 x 768 window of its own. The icon is a BMP whose white is see-through; without it
// the window has none. False, with nothing left open, when no window can be made (no display), or only one nobody
// would see: the offscreen and dummy drivers count only when SDL_VIDEODRIVER names them. Opening again while open
// answers true and changes nothing.
bool WindowOpen(const char* title, std::int32_t windowed = 0, const char* iconFile = nullptr);
// After a failed WindowOpen: whether it had reached a display a person sees, which then refused the window
// (said on standard error with the library's reason); false when there was no such display.
bool WindowDisplayReached();
// Connects to the display ahead of WindowOpen (while the introductory box is up), so that the window
// opens sooner once the box is closed; false when there is no display. Undone by WindowClose.
bool WindowConnect();
// After WindowConnect: the size in pixels WindowOpen with windowed would make the window, the desktop's
// or 1024 x 768. A window manager may still give it another; false when not connected.
bool WindowPlannedSize(std::int32_t windowed, int& width, int& height);
// Closes everything WindowOpen made, drops waiting messages and stops every timer. Safe when closed.
void WindowClose();

// The logical screen in window coordinates (0, 0, 1024, 768), and where it lies on the desktop in the
// same units; both empty while no window is open.
WindowRect WindowClientRect();
WindowRect WindowScreenRect();

// Non-blocking: takes what the system has for the window, then hands out one waiting message. Input
// comes first, in the order it was made; a timer tick only when no input waits; at most one tick per
// timer waits (ticks falling due meanwhile are dropped); after a tick is handed out its next one falls
// due a full period later. A close request (window closed, SIGTERM, SIGINT) arrives as Close.
bool WindowPeekMessage(Message& message);

// Starts (or restarts) the timer id with the period; returns id. Works with or without a window.
std::uintptr_t WindowStartTimer(std::uint32_t id, std::uint32_t periodMilliseconds);
// Stops it; a tick of it still waiting is dropped too.
void WindowStopTimer(std::uintptr_t id);

// Raises the cursor display count and returns it; the cursor is visible while the count is 1 or more.
int WindowShowCursor();
