#include "platform/system/identity.h"

#include <SDL.h>
#include <glib.h>
#include <stdlib.h>

void IdentitySet(const char* name, const char* title) {
  // SDL 2.26 reads the window class from the environment only.
  setenv("SDL_VIDEO_X11_WMCLASS", name, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", name, 0);
  SDL_SetHintWithPriority(SDL_HINT_APP_NAME, title, SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_AUDIO_DEVICE_APP_NAME, title, SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game", SDL_HINT_DEFAULT);
  // GStreamer's sound-server sinks name their stream after the GLib application name; the role
  // reaches them through the sound server's client properties, which every stream inherits.
  g_set_prgname(name);
  g_set_application_name(title);
  setenv("PULSE_PROP", "media.role=game", 0);
}
