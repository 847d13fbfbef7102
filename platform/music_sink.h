// Inside the music service only: the audio sink a new playbin gets.
#pragma once

#include <gst/gst.h>

// The test's fake sink with its probe after MusicUseFakeSink, else null (playbin's own choice).
GstElement* MusicMakeSink();
