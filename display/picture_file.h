// Loading a picture of res/ for a display object. A picture that cannot be loaded is named on standard
// error and counted: start-up refuses to play with an invisible board or background.
#pragma once

class Bitmap;

// BitmapLoad's bitmap, or null after the message.
Bitmap* PictureLoad(const char* file);
// Pictures that could not be loaded since the process started.
int PictureMissingCount();
