// platform/ only: what the pictures' reading and the tests do with surfaces beyond the game's blits.
#pragma once

#include "platform/screen/surface.h"

// Copies source's pixels from (sourceX, sourceY) onto target from (0, 0), unscaled and unkeyed, as
// far as both reach; false when target has no pixels or its access is open.
bool SurfaceCopyFrom(Surface& target, const Surface& source, int sourceX, int sourceY);
