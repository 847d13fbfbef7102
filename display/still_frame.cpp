/*
 * Recognises an untouched back buffer by its pointer and version together, and an unchanged scene
 * by its bytes.
 */
#include "display/still_frame.h"

#include <cstring>

#include "display/display_device.h"
#include "platform/screen/surface.h"

bool StillFrame::Holds(const DisplayDevice& device, const StillScene& scene) const {
  if (surface == nullptr || device.backBuffer != surface || surface->Version() != version) return false;
  // StillScene holds only 32-bit integers, so no padding can upset the byte comparison.
  return std::memcmp(&shown, &scene, sizeof scene) == 0;
}

void StillFrame::Remember(const DisplayDevice& device, const StillScene& scene, const HudText& text) {
  shown = scene;
  hud = text;
  surface = device.backBuffer;
  version = surface != nullptr ? surface->Version() : 0;
}
