// A full-screen picture without colour key (the play-field background, the results screen) at the device's
// compose scale, loaded once.
#pragma once

class DisplayDevice;
class Surface;

class FullScreenPicture {
 public:
  // A missing or unreadable file leaves the surface black; it is named on standard error and counted
  // (display/picture_file.h), and start-up refuses to play without it.
  // file is the picture at the device's scale (GameFilePathAt).
  FullScreenPicture(DisplayDevice& device, const char* file);
  FullScreenPicture(const FullScreenPicture&) = delete;
  FullScreenPicture& operator=(const FullScreenPicture&) = delete;

  // Covers the whole back buffer.
  void Draw();
  // The one way its pictures are freed (the destructor frees nothing; shutdown calls it in its order
  // before the delete). Frees the surface and leaves it null; a second call does nothing.
  void Release();

  Surface* surface;

 private:
  DisplayDevice* device;
};
