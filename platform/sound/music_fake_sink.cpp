// The music's test door: a fake sink that keeps real time (or records as fast as it decodes), with a probe
// on the decoded audio.
#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/test_doors.h"
#include "platform/test_doors_internal.h"

namespace {

std::atomic<std::uint64_t> probeFrames{0};
std::atomic<std::int32_t> probePeak{0};
// MusicRecordFast's buffer: written by the streaming thread, read by the test once the frames are in.
std::int16_t* recording = nullptr;
std::uint64_t recordingFrames = 0;

// Runs on GStreamer's streaming thread for every buffer the sink is given.
GstPadProbeReturn OnSinkBuffer(GstPad*, GstPadProbeInfo* info, gpointer) {
  GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
  GstMapInfo map;
  if (buffer == nullptr || !gst_buffer_map(buffer, &map, GST_MAP_READ)) return GST_PAD_PROBE_OK;
  // The caps filter below fixes interleaved 16-bit stereo: 4 bytes a frame.
  std::size_t count = map.size / sizeof(gint16);
  std::int32_t peak = 0;
  for (std::size_t i = 0; i < count; ++i) {
    gint16 sample;
    std::memcpy(&sample, map.data + i * sizeof sample, sizeof sample);  // no alignment assumed
    std::int32_t magnitude = std::abs(static_cast<std::int32_t>(sample));
    if (magnitude > peak) peak = magnitude;
  }
  const std::uint64_t first = probeFrames.load();
  if (recording != nullptr && first < recordingFrames) {
    const std::uint64_t frames = std::min<std::uint64_t>(count / 2, recordingFrames - first);
    std::memcpy(recording + 2 * first, map.data, frames * 2 * sizeof(gint16));
  }
  gst_buffer_unmap(buffer, &map);
  probeFrames += count / 2;
  std::int32_t seen = probePeak.load();
  while (peak > seen && !probePeak.compare_exchange_weak(seen, peak)) {
  }
  return GST_PAD_PROBE_OK;
}

GstElement* MakeFakeSink() {
  GstElement* sink = gst_parse_bin_from_description(
      recording != nullptr ? "audioconvert ! audioresample ! audio/x-raw,format=S16LE,rate=44100,channels=2 ! "
                             "fakesink name=probe sync=false"
                           : "audioconvert ! audioresample ! audio/x-raw,format=S16LE,rate=44100,channels=2 ! "
                             "fakesink name=probe sync=true",
      TRUE, nullptr);
  if (sink == nullptr) return nullptr;
  GstElement* fake = gst_bin_get_by_name(GST_BIN(sink), "probe");
  GstPad* pad = fake != nullptr ? gst_element_get_static_pad(fake, "sink") : nullptr;
  if (pad != nullptr) {
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, OnSinkBuffer, nullptr, nullptr);
    gst_object_unref(pad);
  }
  if (fake != nullptr) gst_object_unref(fake);
  return sink;
}

}  // namespace

void MusicUseFakeSink() { testDoors.makeMusicSink = MakeFakeSink; }

MusicProbe MusicReadProbe() { return {probeFrames.load(), probePeak.load()}; }

void MusicRecordFast(std::int16_t* into, std::uint64_t frames) {
  recording = into;
  recordingFrames = into != nullptr ? frames : 0;
}

void MusicResetProbe() {
  probeFrames = 0;
  probePeak = 0;
}
