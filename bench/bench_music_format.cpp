// Which format the bundled music loop ships in: the package's size against the cost of decoding while it
// plays. The loop is made as the build makes it, written as WAV (the reference), FLAC, Ogg Vorbis (the
// build's own writer and quality) and Ogg Opus, and each file is decoded whole by playbin, the game's
// music path, into a sink that does not wait. Prints each format's bytes, its bytes after xz (what it adds
// to the package), and its CPU per pass (median of several passes) as a share of one core while the loop
// plays in real time; each as a ratio against WAV measured in the same run.
// Run from the build folder: bench/bench_music_format [passes]
#include <gst/gst.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/music_bus.h"
#include "tools/music_loop.h"
#include "tools/sound_file.h"
#include "tools/vorbis_file.h"

namespace {

double ProcessCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);  // every thread of the process: GStreamer's included
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

bool RunPipeline(const std::string& description) {
  GError* error = nullptr;
  GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
  if (pipeline == nullptr || error != nullptr) {
    std::fprintf(stderr, "bench_music_format: %s: %s\n", description.c_str(), error ? error->message : "?");
    if (error != nullptr) g_error_free(error);
    if (pipeline != nullptr) gst_object_unref(pipeline);
    return false;
  }
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipeline);
  GstMessage* message = gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND,
                                                   static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  const bool ended = message != nullptr && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
  if (!ended) std::fprintf(stderr, "bench_music_format: %s did not end well\n", description.c_str());
  if (message != nullptr) gst_message_unref(message);
  gst_object_unref(bus);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return ended;
}

// One pass of the file through playbin, audio only, into a sink that takes it as fast as it comes.
double DecodeMilliseconds(const std::string& path) {
  gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
  const double before = ProcessCpuMilliseconds();
  const bool ok = RunPipeline(std::string("playbin flags=2 uri=") + uri + " audio-sink=\"fakesink sync=false\"");
  const double after = ProcessCpuMilliseconds();
  g_free(uri);
  return ok ? after - before : -1;
}

std::uintmax_t XzBytes(const std::string& path) {
  const std::string command = "xz -6 -c '" + path + "' | wc -c";
  std::FILE* pipe = popen(command.c_str(), "r");
  unsigned long long bytes = 0;
  if (pipe == nullptr) return 0;
  if (std::fscanf(pipe, "%llu", &bytes) != 1) bytes = 0;
  pclose(pipe);
  return bytes;
}

struct Format {
  const char* name;
  std::string file;
  double cpuMs = 0;
  std::uintmax_t bytes = 0, xz = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const int passes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  gst_init(&argc, &argv);
  std::string folder = (std::filesystem::temp_directory_path() / "tessaly-formats-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) return 1;

  const Sound loop = MusicLoopSound();
  const double seconds = static_cast<double>(LoopFrames) / SampleRate;
  const std::string wav = folder + "/loop.wav";
  std::vector<Format> formats = {{"WAV (reference)", wav},
                                 {"FLAC", folder + "/loop.flac"},
                                 {"Ogg Vorbis q0.4 (shipped)", folder + "/loop.ogg"},
                                 {"Ogg Opus 64 kbit/s", folder + "/loop.opus"},
                                 {"Ogg Opus 96 kbit/s", folder + "/loop96.opus"}};
  const std::string fromWav = "filesrc location=\"" + wav + "\" ! wavparse ! audioconvert ! ";
  bool written = SoundWriteWav(loop, wav.c_str()) && SoundWriteVorbis(loop, formats[2].file.c_str()) &&
                 RunPipeline(fromWav + "flacenc ! filesink location=\"" + formats[1].file + "\"") &&
                 RunPipeline(fromWav + "audioresample ! opusenc bitrate=64000 ! oggmux ! filesink location=\"" +
                             formats[3].file + "\"") &&
                 RunPipeline(fromWav + "audioresample ! opusenc bitrate=96000 ! oggmux ! filesink location=\"" +
                             formats[4].file + "\"");
  if (!written) return 1;

  DecodeMilliseconds(wav);  // the first pass loads the plugins
  for (Format& format : formats) {
    format.bytes = std::filesystem::file_size(format.file);
    format.xz = XzBytes(format.file);
  }
  // Rounds interleaved over the formats, so that a change in the machine's load touches them alike.
  std::vector<std::vector<double>> runs(formats.size());
  for (int pass = 0; pass < passes; ++pass)
    for (std::size_t i = 0; i < formats.size(); ++i) runs[i].push_back(DecodeMilliseconds(formats[i].file));
  for (std::size_t i = 0; i < formats.size(); ++i) {
    std::sort(runs[i].begin(), runs[i].end());
    formats[i].cpuMs = runs[i][runs[i].size() / 2];
  }

  const Format& reference = formats[0];
  std::printf("the loop: %.1f s, stereo, 44100 Hz; %d passes each, medians\n", seconds, passes);
  std::printf("%-27s %10s %10s %9s %12s %12s %9s\n", "format", "bytes", "xz bytes", "xz/WAV", "CPU ms/pass",
              "% of a core", "CPU/WAV");
  for (const Format& f : formats)
    std::printf("%-27s %10ju %10ju %9.3f %12.1f %12.2f %9.2f\n", f.name, f.bytes, f.xz,
                static_cast<double>(f.xz) / static_cast<double>(reference.xz), f.cpuMs, f.cpuMs / (seconds * 10),
                f.cpuMs / reference.cpuMs);
  std::filesystem::remove_all(folder);
  return 0;
}
