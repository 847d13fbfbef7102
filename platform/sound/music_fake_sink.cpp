// The music's test door: a fake sink that keeps real time, with a probe on the decoded audio.
#include <gst/gst.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/test_doors.h"
#include "platform/test_doors_internal.h"

namespace {

std::atomic<std::uint64_t> probeFrames{0};
std::atomic<std::int32_t> probePeak{0};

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
  gst_buffer_unmap(buffer, &map);
  probeFrames += count / 2;
  std::int32_t seen = probePeak.load();
  while (peak > seen && !probePeak.compare_exchange_weak(seen, peak)) {
  }
  return GST_PAD_PROBE_OK;
}

GstElement* MakeFakeSink() {
  GstElement* sink = gst_parse_bin_from_description(
      "audioconvert ! audioresample ! audio/x-raw,format=S16LE,rate=44100,channels=2 ! "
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

void MusicResetProbe() {
  probeFrames = 0;
  probePeak = 0;
}
