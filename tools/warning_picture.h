// The warning sign of the game's message box: a yellow triangle with an exclamation mark, drawn at a whole
// scale on the box's face colour (opaque, no key: the box scales it with a filter).
#pragma once

#include "tools/picture.h"

Picture WarningIconPicture(int scale);
