// Echo and reverb that treat the loop as a circle: each first runs over the loop's end (the echo over the whole
// loop, the room over its last seconds) and then over the loop, kept, so the tails from the loop's end are
// already in its start and the file loops without a seam.
#pragma once

#include "tools/music_bus.h"

// Returns the echoes only: a ping-pong delay of `delayFrames`, each repeat `feedback` times the last.
MusicBus EffectPingPong(const MusicBus& dry, int delayFrames, float feedback);

// Returns the reverberation only (a Schroeder-type room: eight damped combs and four all-passes a side).
MusicBus EffectReverb(const MusicBus& dry);
