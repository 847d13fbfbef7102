// The parts of a desktop that the tests start themselves on their own X server: a window manager
// (openbox or xfwm4, each with a home of its own), a dock window with a strut (a panel as the
// standard describes one, in a colour no game picture has), plain windows that cover the game, and
// the requests a pager or the player's keys send to a window manager (_NET_WM_STATE, _NET_ACTIVE_WINDOW).
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

// A program of the test's own on the display, ended with the object.
class DesktopProgram {
 public:
  DesktopProgram() = default;
  ~DesktopProgram() { Stop(); }
  DesktopProgram(const DesktopProgram&) = delete;
  DesktopProgram& operator=(const DesktopProgram&) = delete;

  // Runs the shell command with DISPLAY and HOME set (HOME: a folder of the test's, so that nothing of
  // the machine's own settings is read or written); its output goes nowhere.
  void Start(const std::string& display, const std::string& home, const std::string& command) {
    pid = fork();
    if (pid != 0) return;
    setenv("DISPLAY", display.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("NO_AT_BRIDGE", "1", 1);  // no accessibility bus to start beside it
    setpgid(0, 0);
    if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
    if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
    execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  bool Running() const { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }
  void Stop() {
    if (pid <= 0) return;
    kill(-pid, SIGTERM);  // its group: what it started too (a session bus and its services)
    for (int i = 0; i < 50 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }

  pid_t pid = -1;
};

// An Xlib connection of the test's, for its own windows and for what it asks of the window manager.
class DesktopClient {
 public:
  explicit DesktopClient(const std::string& name) : display(XOpenDisplay(name.c_str())) {}
  ~DesktopClient() {
    if (display != nullptr) XCloseDisplay(display);
  }
  DesktopClient(const DesktopClient&) = delete;
  DesktopClient& operator=(const DesktopClient&) = delete;

  bool Open() const { return display != nullptr; }
  int Width() const { return DisplayWidth(display, DefaultScreen(display)); }
  int Height() const { return DisplayHeight(display, DefaultScreen(display)); }
  Atom Name(const char* name) const { return XInternAtom(display, name, False); }

  // A window of one colour; the server paints it, so it needs no drawing of ours. An unmanaged one
  // (a popup's kind) is stacked above everything when shown, a full-screen window included.
  Window MakeWindow(int x, int y, int width, int height, std::uint32_t color, const char* title,
                    bool unmanaged = false) {
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                                              static_cast<unsigned>(height), 0, 0, color);
    if (unmanaged) {
      XSetWindowAttributes attributes{};
      attributes.override_redirect = True;
      XChangeWindowAttributes(display, window, CWOverrideRedirect, &attributes);
    }
    XStoreName(display, window, title);
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = x;
    hints.y = y;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(display, window, &hints);
    return window;
  }

  // A panel along the bottom edge, `height` pixels high, that reserves its strip (a strut).
  Window MakeDock(int height, std::uint32_t color) {
    const Window dock = MakeWindow(0, Height() - height, Width(), height, color, "test dock");
    const Atom dockType = Name("_NET_WM_WINDOW_TYPE_DOCK");
    XChangeProperty(display, dock, Name("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dockType), 1);
    const long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, Width() - 1};
    XChangeProperty(display, dock, Name("_NET_WM_STRUT_PARTIAL"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut), 12);
    XChangeProperty(display, dock, Name("_NET_WM_STRUT"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut), 4);
    Show(dock);
    return dock;
  }

  void Show(Window window) {
    XMapRaised(display, window);
    XSync(display, False);
  }
  void Hide(Window window) {
    XUnmapWindow(display, window);
    XSync(display, False);
  }

  // What a pager sends: _NET_WM_STATE add (1) or remove (0) of one or two states.
  void ChangeState(Window window, long add, const char* first, const char* second = nullptr) {
    SendToRoot(window, "_NET_WM_STATE", add, static_cast<long>(Name(first)),
               second != nullptr ? static_cast<long>(Name(second)) : 0);
  }
  // What a task bar sends to raise and focus a window (restores a minimised one).
  void Activate(Window window) { SendToRoot(window, "_NET_ACTIVE_WINDOW", 2, CurrentTime, 0); }
  // The window manager's minimise (ICCCM iconify).
  void Minimise(Window window) {
    XIconifyWindow(display, window, DefaultScreen(display));
    XSync(display, False);
  }

  // True when the window's _NET_WM_STATE holds the state.
  bool HasState(Window window, const char* state) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, window, Name("_NET_WM_STATE"), 0, 64, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
      const Atom wanted = Name(state);
      for (unsigned long i = 0; i < count; ++i) found = found || reinterpret_cast<Atom*>(data)[i] == wanted;
      XFree(data);
    }
    return found;
  }

  // Where the window's inside lies on the screen, as left, top, width, height.
  struct Place {
    int x, y, width, height;
  };
  Place PlaceOf(Window window) {
    XWindowAttributes attributes{};
    Window child = 0;
    int x = 0, y = 0;
    if (XGetWindowAttributes(display, window, &attributes) == 0) return Place{0, 0, 0, 0};
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return Place{x, y, attributes.width, attributes.height};
  }

  Display* display;

 private:
  void SendToRoot(Window window, const char* message, long first, long second, long third) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = Name(message);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    event.xclient.data.l[2] = third;
    event.xclient.data.l[3] = 1;  // from an application (a pager's request is served the same)
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
  }
};

// The window managers the tests run under, each started the way a session would start it, without
// a session manager or a compositor. xfwm4 reads its settings over D-Bus (xfconf): it gets a session
// bus of its own.
struct WindowManagerKind {
  const char* name;
  const char* command;
};

inline constexpr WindowManagerKind WindowManagers[] = {
    {"openbox", "openbox --sm-disable"},
    {"xfwm4", "dbus-run-session -- xfwm4 --compositor=off --sm-client-disable"},
};

// True once a window manager has put up _NET_SUPPORTING_WM_CHECK (it manages the screen).
inline bool WaitForWindowManager(DesktopClient& client, std::chrono::seconds bound) {
  const Atom check = client.Name("_NET_SUPPORTING_WM_CHECK");
  for (auto deadline = std::chrono::steady_clock::now() + bound; std::chrono::steady_clock::now() < deadline;) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(client.display, DefaultRootWindow(client.display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                       data != nullptr && count == 1;
    if (data != nullptr) XFree(data);
    if (found) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}
