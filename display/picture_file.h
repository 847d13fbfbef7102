// Loading a picture of res/ for a display object. A picture that cannot be loaded is named on standard
// error and counted: start-up refuses to play with an invisible board or background.
#pragma once

#include "game/game_files.h"

class Bitmap;

// BitmapLoad's bitmap, or null after the message.
Bitmap* PictureLoad(const char* file);
// The picture at width x height pixels: the 1x file as it is at its 1x size, else made once from the
// large set (or the 1x file when that is missing) at that size. Null after the message.
Bitmap* PictureLoadSized(GameFile file, int width, int height);
// Pictures that could not be loaded since the process started.
int PictureMissingCount();
