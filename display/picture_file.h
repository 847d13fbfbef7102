// Loading a picture of res/ for a display object. A picture that cannot be loaded is named on standard
// error and counted: start-up refuses to play with an invisible board or background.
#pragma once

#include "game/game_files.h"

class Bitmap;

// BitmapLoad's bitmap, or null after the message.
Bitmap* PictureLoad(const char* file);
// width x height pixels of the picture: the 1x file as it is when that is its 1x size; else resampled
// once from the large set; when the large picture is missing, truncated or of the wrong size, from the
// 1x file (said once on standard error). Null after the message when the 1x file itself is missing.
Bitmap* PictureLoadSized(GameFile file, int width, int height);
// Pictures that could not be loaded since the process started.
int PictureMissingCount();
