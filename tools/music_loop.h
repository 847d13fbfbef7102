// The bundled music: 38.4 s of a gentle pad, a plucked arpeggio, a bass and a slow tune, stereo,
// made to loop: its last frame flows into its first without a click or a gap.
#pragma once

#include "tools/sound_file.h"

Sound MusicLoopSound();
