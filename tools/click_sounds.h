// The two click sounds, mono and under 150 ms, each faded in and out to silence so neither clicks:
// the beep (a cell taken, a swap tried) is a bright bell tone; the zip (a choice dropped) sweeps downward.
#pragma once

#include "tools/sound_file.h"

Sound ClickBeepSound();
Sound ClickZipSound();
