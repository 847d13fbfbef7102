// A full-screen picture without colour key (the play-field background, the results screen) at the
// device's scale, the window's own resolution: made once at start-up (and again for a resized window) or,
// for a picture shown only at the end, checked then and made when it is shown.
#pragma once

#include "game/game_files.h"
#include "geometry/screen_scale.h"

class DisplayDevice;
class Surface;

enum class PictureLoading { AtOnce, WhenShown };

class FullScreenPicture {
 public:
  // A missing or unreadable file leaves the surface black; it is named on standard error and counted
  // (display/picture_file.h), and start-up refuses to play without it. The picture is made at the
  // device's scale (PictureLoadSized). WhenShown: the 1x file is read and checked now but the surface stays
  // null until Load.
  FullScreenPicture(DisplayDevice& device, GameFile file, PictureLoading loading = PictureLoading::AtOnce);
  FullScreenPicture(const FullScreenPicture&) = delete;
  FullScreenPicture& operator=(const FullScreenPicture&) = delete;

  // Makes the surface from the file at the device's scale, when it has none or one of another scale (a
  // file gone since is named again, left black).
  void Load();
  // Covers the whole back buffer.
  void Draw();
  // The one way its pictures are freed (the destructor frees nothing; shutdown calls it in its order
  // before the delete). Frees the surface and leaves it null; a second call does nothing.
  void Release();

  Surface* surface;

 private:
  DisplayDevice* device;
  GameFile file;
  ScreenScale madeAt{0, 0};
};
