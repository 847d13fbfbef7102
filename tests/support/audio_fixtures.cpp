/*
 * Prepares sound for tests without a sound device and makes the files they play. UseHeadlessAudio
 * belongs before sound is first opened, since SDL reads SDL_AUDIODRIVER as its audio starts.
 * Playback is then polled by pumping Audio::Update, while EncodeTone runs a separate GStreamer
 * pipeline and blocks until its file is finished.
 */
#include "tests/support/audio_fixtures.h"

#include <gst/gst.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "audio/audio.h"
#include "platform/sound/music.h"
#include "platform/test_doors.h"

void UseHeadlessAudio(const char* sdlDriver) {
  setenv("SDL_AUDIODRIVER", sdlDriver, 1);
  // Both spellings go, as libraries differ in which one they read.
  for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    unsetenv(name);
  }
  MusicUseFakeSink();
}

bool StartMusicPlaying(const char* source) {
  Audio::Start(source);
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(6);
       Audio::MusicPlaying() == 0 && std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Audio::Update();
  }
  // Any nonzero state ends the wait, but only 1 counts as playing.
  return Audio::MusicPlaying() == 1;
}

// At 44100 Hz a buffer lasts 10 ms: 0.25 s gives 25 buffers, 11025 frames. A remainder under 10 ms
// is dropped.
bool EncodeTone(const std::string& path, const char* encoder, double seconds) {
  if (!gst_is_initialized()) gst_init(nullptr, nullptr);
  // 441 frames a buffer: seconds * 100 buffers.
  std::string description = "audiotestsrc wave=sine freq=440 volume=0.5 samplesperbuffer=441 num-buffers=" +
                            std::to_string(static_cast<int>(seconds * 100.0)) +
                            " ! audio/x-raw,rate=44100,channels=2 ! audioconvert ! " + encoder +
                            " ! filesink location=\"" + path + "\"";
  GError* error = nullptr;
  GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
  // GStreamer may return a pipeline and set an error too, so each is released separately.
  if (pipeline == nullptr || error != nullptr) {
    std::fprintf(stderr, "EncodeTone: %s\n", error != nullptr ? error->message : "no pipeline");
    if (error != nullptr) g_error_free(error);
    if (pipeline != nullptr) gst_object_unref(pipeline);
    return false;
  }
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipeline);
  GstMessage* message = gst_bus_timed_pop_filtered(bus, 30 * GST_SECOND,
                                                   static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  // A null message means 30 s passed, which counts as failure.
  bool done = message != nullptr && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
  if (message != nullptr) gst_message_unref(message);
  gst_object_unref(bus);
  // An element must be back in the NULL state before its last reference goes.
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  if (!done) std::fprintf(stderr, "EncodeTone: %s did not finish\n", description.c_str());
  return done;
}
