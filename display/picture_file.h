// Loading a picture of res/ for a display object. A picture that cannot be loaded is named on standard
// error and counted: start-up refuses to play with an invisible board or background.
#pragma once

#include "game/game_files.h"
#include "geometry/screen_scale.h"

class Bitmap;

// BitmapLoad's bitmap, or null after the message.
Bitmap* PictureLoad(const char* file);
// width x height pixels of the picture: the 1x file as it is when that is its 1x size; else resampled
// once from the large set; when the large picture is missing, truncated or of the wrong size, from the
// 1x file (said once on standard error). Null after the message when the 1x file itself is missing.
Bitmap* PictureLoadSized(GameFile file, int width, int height);
// Starts making the pictures start-up makes (the background, the gems, the mark) at the scale the window is
// planned to have, on a thread of their own, so that they are ready when the window opens; PictureLoadSized
// waits for them and takes each of its size, and makes any other as it would without them. A picture that
// failed there is made again, and said, on the caller's thread.
void PicturesMakeAhead(ScreenScale scale);
// Waits for them and frees those not taken (a window of another size).
void PicturesAheadFree();
// Pictures that could not be loaded since the process started.
int PictureMissingCount();
