#include "platform/sound/music.h"

#include <gst/audio/streamvolume.h>
#include <gst/gst.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/sound/wav_header.h"
#include "platform/system/regular_file.h"
#include "platform/seam.h"

namespace {

// playbin's flags: audio only, so a stream that also carries video or subtitles never asks for a
// video window. Its own volume is not used: on a sound-server sink it is the server's stream volume,
// which the server keeps per media role for the next run and for every other program of that role.
constexpr guint PlayFlagAudio = 1u << 1;
// What a mixer shows for the music's stream; the role comes from the process (platform/identity.h).
constexpr const char* MusicStreamName = "Music";
// The HTTP source's socket timeout in seconds: a stalled server then fails in about 2 s, not 15-60 s.
constexpr guint HttpTimeoutSeconds = 2;

// What the game's thread knows of the music; only it reads or writes this.
struct MusicState {
  GstElement* playbin = nullptr;  // the game's reference; the music's thread holds one of its own
  GstElement* volume = nullptr;   // the software volume inside the pipeline, in playbin's audio filter
  GstBus* bus = nullptr;
  std::int32_t loop = 0;     // a file: the same address is set again on "about-to-finish"
  std::int32_t opening = 0;  // PAUSED asked for, no preroll yet
  std::int32_t playing = 0;
  std::uint32_t run = 0;    // the last start asked of the music's thread (a count that wraps)
  gint64 openDeadline = 0;  // g_get_monotonic_time by which a begun open must preroll; 0: no bound here
};

MusicState music;
std::int32_t gstReady = -1;  // gst_init_check once per process: GStreamer cannot be started twice

std::int32_t GstReady() {
  if (gstReady < 0) gstReady = gst_init_check(nullptr, nullptr, nullptr) ? 1 : 0;
  return gstReady;
}

// The next pass of a file is asked for from a streaming thread while the music's thread may be
// stopping the pipeline: a pass asked for during a stop made the two deadlock inside playbin (seen
// once in a few hundred quick stops). The lock keeps the two apart, and no pass starts once a stop
// has begun. It also guards the address, which the game's thread sets for the next open.
std::mutex passLock;
bool stopping = false;
std::condition_variable stopAsked;
// A file name of 511 bytes escaped (3 bytes each) below a long current folder fits.
char uri[8192] = {};
// A file of a few samples asked for its next pass thousands of times a second (a one-sample WAV kept a
// core busy); no pass is shorter than this, which a loop of music never notices.
constexpr auto ShortestPass = std::chrono::milliseconds(100);
std::chrono::steady_clock::time_point passBegan;

// Streaming thread: the next pass of a file begins without a gap, but not before ShortestPass.
void OnAboutToFinish(GstElement* playbin, gpointer) {
  std::unique_lock<std::mutex> guard(passLock);
  stopAsked.wait_until(guard, passBegan + ShortestPass, [] { return stopping; });
  if (stopping) return;
  g_object_set(playbin, "uri", uri, nullptr);
  passBegan = std::chrono::steady_clock::now();
}

// The music's thread: `playbin` to NULL with no new pass asked for meanwhile.
void SetNull(GstElement* playbin) {
  {
    const std::lock_guard<std::mutex> guard(passLock);
    stopping = true;
  }
  stopAsked.notify_all();
  gst_element_set_state(playbin, GST_STATE_NULL);
  const std::lock_guard<std::mutex> guard(passLock);
  stopping = false;
}

// The music's state changes wait on the sound server: its sink opens, starts, stops and closes its
// stream there, and a stopped server holds each for as long as it stays stopped. They run on a thread
// of the music's own, which takes the game's wishes from here and brings the pipeline to them; the
// game's thread only writes wishes and reads answers. Wishes that come while the thread is busy are
// taken together: a stop after a start leaves only the stop, a new playbin ends the old one.
struct MusicWork {
  std::mutex lock;
  std::condition_variable changed;
  // Wished by the game's thread.
  GstElement* wanted = nullptr;  // the playbin to hold (a reference of this block's); null: none
  std::uint32_t run = 0;         // each new count starts the playbin again from its address
  std::uint32_t playRun = 0;     // the start whose preroll the game's thread saw: to PLAYING
  std::int32_t stopped = 1;      // to NULL, whatever start was asked before
  std::int32_t ending = 0;       // the thread lets its playbin go and ends
  // Reached by the music's thread.
  GstElement* held = nullptr;  // the playbin it holds (a reference of its own)
  std::uint32_t heldRun = 0;
  std::uint32_t heldPlayRun = 0;
  std::int32_t heldStopped = 1;
  std::int32_t busy = 0;  // inside a state change: what it reaches is not yet written here
  std::int32_t ended = 0;
  // What the last start's PAUSED answered, for the game's thread to read once (its run then taken).
  std::uint32_t answeredRun = 0;
  GstStateChangeReturn answer = GST_STATE_CHANGE_SUCCESS;

  bool Settled() const {
    return busy == 0 && held == wanted && heldStopped == stopped && (stopped != 0 || heldRun == run);
  }
  bool HasWork() const {
    return ending != 0 || held != wanted ||
           (held != nullptr &&
            (heldStopped != stopped || (stopped == 0 && (heldRun != run || heldPlayRun != playRun))));
  }
};

// Made at the first open and kept: a thread left inside a call to a server that never answers keeps its
// block, and a later start makes a new one.
MusicWork* work = nullptr;
std::thread worker;

void MusicLoop(MusicWork* at) {
  MusicWork& w = *at;
  std::unique_lock<std::mutex> guard(w.lock);
  for (;;) {
    w.changed.wait(guard, [&w] { return w.HasWork(); });
    GstElement* const held = w.held;
    if (w.ending != 0 || held != w.wanted) {
      // The held playbin ends; another wished for is taken at NULL, as it was made.
      GstElement* const next = w.ending != 0 ? nullptr : w.wanted;
      if (next != nullptr) gst_object_ref(next);
      w.busy = 1;
      guard.unlock();
      if (held != nullptr) {
        SetNull(held);
        gst_object_unref(held);
      }
      guard.lock();
      w.busy = 0;
      w.held = next;
      w.heldStopped = 1;
      w.heldRun = w.run - 1;  // a playbin taken is started by the wish that came with it
      w.heldPlayRun = w.heldRun;
      if (w.ending != 0 && next == nullptr) {
        w.ended = 1;
        w.changed.notify_all();
        return;
      }
      w.changed.notify_all();
      continue;
    }
    w.busy = 1;
    if (w.stopped != 0) {
      guard.unlock();
      SetNull(held);  // NULL also flushes the bus (playbin's auto-flush): no message of this run reaches the next
      guard.lock();
      w.heldStopped = 1;
      w.heldRun = w.run;
    } else if (w.heldRun != w.run || w.heldStopped != 0) {
      const std::uint32_t run = w.run;
      guard.unlock();
      SetNull(held);
      {
        const std::lock_guard<std::mutex> pass(passLock);
        passBegan = std::chrono::steady_clock::now();
      }
      GstStateChangeReturn answer = gst_element_set_state(held, GST_STATE_PAUSED);
      if (answer == GST_STATE_CHANGE_FAILURE) {
        SetNull(held);
      } else if (answer == GST_STATE_CHANGE_NO_PREROLL || answer == GST_STATE_CHANGE_SUCCESS) {
        gst_element_set_state(held, GST_STATE_PLAYING);  // a live source prerolls nothing: it plays at once
      }
      guard.lock();
      w.heldRun = run;
      w.heldPlayRun = answer == GST_STATE_CHANGE_ASYNC ? run - 1 : run;
      w.heldStopped = answer == GST_STATE_CHANGE_FAILURE ? 1 : 0;
      w.answeredRun = run;
      w.answer = answer;
      if (answer == GST_STATE_CHANGE_FAILURE && w.run == run) w.stopped = 1;
    } else {
      const std::uint32_t run = w.playRun;
      guard.unlock();
      gst_element_set_state(held, GST_STATE_PLAYING);  // the sink starts its stream on the sound server
      guard.lock();
      w.heldPlayRun = run;
    }
    w.busy = 0;
    w.changed.notify_all();
  }
}

// Game's thread: the music's thread, made when there is none.
MusicWork& Work() {
  if (work == nullptr) work = new MusicWork;
  if (!worker.joinable()) worker = std::thread(MusicLoop, work);
  return *work;
}

// Game's thread: the wishes, each taken by the music's thread.
void WishPlaybin(GstElement* playbin) {
  MusicWork& w = Work();
  GstElement* dropped = nullptr;
  {
    const std::lock_guard<std::mutex> guard(w.lock);
    dropped = w.wanted;
    w.wanted = playbin != nullptr ? GST_ELEMENT(gst_object_ref(playbin)) : nullptr;
    w.stopped = 1;
    w.changed.notify_all();
  }
  // Never taken by the music's thread, it stands at NULL; taken, that thread holds a reference of its own.
  if (dropped != nullptr) gst_object_unref(dropped);
}

void WishStart() {
  MusicWork& w = Work();
  const std::lock_guard<std::mutex> guard(w.lock);
  music.run = ++w.run;
  w.stopped = 0;
  w.changed.notify_all();
}

void WishPlaying() {
  MusicWork& w = Work();
  const std::lock_guard<std::mutex> guard(w.lock);
  if (w.run == music.run && w.stopped == 0) w.playRun = music.run;
  w.changed.notify_all();
}

void WishStopped() {
  MusicWork& w = Work();
  const std::lock_guard<std::mutex> guard(w.lock);
  w.stopped = 1;
  w.changed.notify_all();
}

// Streaming thread: the HTTP source is asked whether it can seek or how long it is. An address is
// played from its start to its end and never sought, so it answers like a station: no seeking, no
// length. Told a length, the Ogg reader seeks to the end for the duration, and a server that serves no
// byte ranges (plain static servers often do not) then ends the music with an error.
GstPadProbeReturn AnswerAsAStation(GstPad*, GstPadProbeInfo* info, gpointer) {
  GstQuery* query = GST_PAD_PROBE_INFO_QUERY(info);
  if (query == nullptr) return GST_PAD_PROBE_OK;
  if (GST_QUERY_TYPE(query) == GST_QUERY_DURATION) return GST_PAD_PROBE_DROP;  // the query fails: no length
  if (GST_QUERY_TYPE(query) != GST_QUERY_SEEKING) return GST_PAD_PROBE_OK;
  GstFormat format = GST_FORMAT_UNDEFINED;
  gst_query_parse_seeking(query, &format, nullptr, nullptr, nullptr);
  gst_query_set_seeking(query, format, FALSE, 0, -1);
  return GST_PAD_PROBE_HANDLED;
}

// Streaming thread: the HTTP source is made; bound its waits and make it a station.
void OnSourceSetup(GstElement*, GstElement* source, gpointer) {
  GstElementFactory* factory = gst_element_get_factory(source);
  if (factory == nullptr || std::strcmp(GST_OBJECT_NAME(factory), "souphttpsrc") != 0) return;
  g_object_set(source, "timeout", HttpTimeoutSeconds, nullptr);
  GstPad* pad = gst_element_get_static_pad(source, "src");
  if (pad == nullptr) return;
  gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_QUERY_UPSTREAM, AnswerAsAStation, nullptr, nullptr);
  gst_object_unref(pad);
}

// Streaming thread: the sound-server sink names its stream after the title in the tags ("Playback
// Stream" without one). The music's own tags stop at the volume, and the filter's tag injector names
// the stream "Music": a song's title would hide from a mixer which of the game's two streams it is.
GstPadProbeReturn DropTags(GstPad*, GstPadProbeInfo* info, gpointer) {
  GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
  return event != nullptr && GST_EVENT_TYPE(event) == GST_EVENT_TAG ? GST_PAD_PROBE_DROP : GST_PAD_PROBE_OK;
}

// playbin's audio filter: the software volume at full, as every run starts, and the stream's name.
// The volume element comes back in `volume` (a reference of the caller's); null when it cannot be made.
GstElement* MakeFilter(GstElement*& volume) {
  char description[128];
  std::snprintf(description, sizeof description, "volume name=volume ! taginject tags=\"title=%s\"", MusicStreamName);
  GstElement* filter = gst_parse_bin_from_description(description, TRUE, nullptr);
  volume = filter != nullptr ? gst_bin_get_by_name(GST_BIN(filter), "volume") : nullptr;
  if (volume == nullptr) {
    if (filter != nullptr) gst_object_unref(gst_object_ref_sink(filter));
    return nullptr;
  }
  GstPad* pad = gst_element_get_static_pad(volume, "src");
  if (pad != nullptr) {
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, DropTags, nullptr, nullptr);
    gst_object_unref(pad);
  }
  return filter;
}

// Starts an open: PAUSED on the music's thread, whose preroll (or error) the bus reports.
void BeginOpen() {
  music.playing = 0;
  music.opening = 1;
  WishStart();
}

void StopPipeline() {
  music.opening = 0;
  music.playing = 0;
  WishStopped();
}

MusicEvent Handle(GstMessage* message) {
  MusicEvent event = MusicEvent::None;
  switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR:
      StopPipeline();
      event = MusicEvent::Failed;
      break;
    case GST_MESSAGE_EOS:
      StopPipeline();
      event = MusicEvent::Ended;
      break;
    case GST_MESSAGE_ASYNC_DONE:
      if (music.opening && GST_MESSAGE_SRC(message) == GST_OBJECT(music.playbin)) {
        music.opening = 0;
        music.playing = 1;
        WishPlaying();
        event = MusicEvent::Playing;
      }
      break;
    default:
      break;
  }
  gst_message_unref(message);
  return event;
}

// What the music's thread answered to the last start, read once: Failed when its PAUSED failed (it is
// stopped), Playing when a source without preroll plays at once; None otherwise. `settled` is set when
// the thread has reached every wish: only then is the bus read, as a stop flushes the messages before it.
MusicEvent TakeAnswer(bool& settled) {
  MusicWork& w = Work();
  const std::lock_guard<std::mutex> guard(w.lock);
  settled = w.Settled();
  if (!music.opening || w.answeredRun != music.run || w.run != music.run) return MusicEvent::None;
  if (w.answer == GST_STATE_CHANGE_FAILURE) {
    music.opening = 0;
    return MusicEvent::Failed;
  }
  if (w.answer == GST_STATE_CHANGE_ASYNC) return MusicEvent::None;
  music.opening = 0;
  music.playing = 1;
  return MusicEvent::Playing;
}

// Makes the playbin and begins its open; Failed (nothing left open) or None. Real time, not the game's
// clock: the open waits on the disk or the network. The bound covers the whole open: making the HTTP
// source (its plugin loads on first use) happens inside PAUSED.
MusicEvent Begin(const char* address, std::int32_t loop, std::uint32_t boundMs) {
  const gint64 deadline = g_get_monotonic_time() + static_cast<gint64>(boundMs) * 1000;
  MusicClose();
  if (!GstReady()) return MusicEvent::Failed;
  {
    const std::lock_guard<std::mutex> guard(passLock);
    if (std::strlen(address) >= sizeof uri) return MusicEvent::Failed;
    std::strcpy(uri, address);
  }
  music.playbin = gst_element_factory_make("playbin", nullptr);
  if (music.playbin == nullptr) return MusicEvent::Failed;
  gst_object_ref_sink(music.playbin);
  music.bus = gst_element_get_bus(music.playbin);
  music.loop = loop;
  GstElement* filter = MakeFilter(music.volume);
  if (filter == nullptr) {
    MusicClose();
    return MusicEvent::Failed;
  }
  g_object_set(music.playbin, "flags", PlayFlagAudio, "uri", address, "audio-filter", filter, nullptr);
  if (GstElement* sink = SeamMusicSink())
    g_object_set(music.playbin, "audio-sink", sink, nullptr);
  g_signal_connect(music.playbin, "source-setup", G_CALLBACK(OnSourceSetup), nullptr);
  if (loop) g_signal_connect(music.playbin, "about-to-finish", G_CALLBACK(OnAboutToFinish), nullptr);

  WishPlaybin(music.playbin);
  BeginOpen();
  music.openDeadline = deadline;
  return MusicEvent::None;
}

// Begins the open and waits for it within its bound. 1 when it plays; on 0 nothing is left open.
std::int32_t Open(const char* address, std::int32_t loop, std::uint32_t boundMs) {
  if (Begin(address, loop, boundMs) == MusicEvent::Failed) return 0;
  for (;;) {
    const MusicEvent event = MusicPoll();
    if (event == MusicEvent::Playing) return 1;
    if (event != MusicEvent::None || !music.opening) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  MusicClose();
  return 0;
}

// The file's head as the click check reads it (platform/sound/wav_header.h).
bool IsSoundlessWav(const char* path) {
  std::FILE* stream = RegularFileOpenStream(path);
  if (stream == nullptr) return false;
  static unsigned char head[WavHeadBytes];  // the game's thread only
  const std::size_t got = std::fread(head, 1, sizeof head, stream);
  const long fileBytes = std::fseek(stream, 0, SEEK_END) == 0 ? std::ftell(stream) : -1;
  std::fclose(stream);
  return fileBytes >= 0 && WavHeaderCheck(head, got, static_cast<std::uint64_t>(fileBytes)).soundless != 0;
}

// The file's address, or null when it is no file to play (to be freed with g_free).
gchar* PlayableFileUri(const char* path) {
  if (path == nullptr || path[0] == '\0' || !GstReady()) return nullptr;
  // The pipeline's own open of a FIFO blocks the state change, and with it the game, for good.
  if (!RegularFileReadable(path)) return nullptr;
  // A WAV without a frame never prerolls: the open would wait out its whole bound.
  if (IsSoundlessWav(path)) return nullptr;
  return gst_filename_to_uri(path, nullptr);
}

}  // namespace

std::int32_t MusicOpenFile(const char* path, std::uint32_t boundMs) {
  gchar* uri = PlayableFileUri(path);
  if (uri == nullptr) return 0;
  std::int32_t opened = Open(uri, 1, boundMs);
  g_free(uri);
  return opened;
}

std::int32_t MusicOpenUrl(const char* url, std::uint32_t boundMs) {
  // Started before the bound runs: a first start with a cold plugin registry can take seconds.
  if (url == nullptr || !GstReady()) return 0;
  return Open(url, 0, boundMs);
}

MusicEvent MusicBeginFile(const char* path, std::uint32_t boundMs) {
  gchar* uri = PlayableFileUri(path);
  if (uri == nullptr) return MusicEvent::Failed;
  const MusicEvent begun = Begin(uri, 1, boundMs);
  g_free(uri);
  return begun;
}

MusicEvent MusicBeginUrl(const char* url, std::uint32_t boundMs) {
  if (url == nullptr || !GstReady()) return MusicEvent::Failed;
  return Begin(url, 0, boundMs);
}

std::int32_t MusicIsOpen() { return music.playbin != nullptr ? 1 : 0; }

std::int32_t MusicIsPlaying() { return music.playing; }

MusicEvent MusicReopen() {
  if (music.playbin == nullptr) return MusicEvent::Failed;
  music.openDeadline = 0;
  BeginOpen();  // the thread stops it first
  return MusicEvent::None;
}

void MusicStop() {
  if (music.playbin != nullptr) StopPipeline();
}

MusicEvent MusicPoll() {
  if (music.bus == nullptr) return MusicEvent::None;
  bool settled = false;
  const MusicEvent answered = TakeAnswer(settled);
  if (answered != MusicEvent::None) return answered;
  while (settled) {
    GstMessage* message = gst_bus_pop(music.bus);
    if (message == nullptr) break;
    const MusicEvent event = Handle(message);
    if (event != MusicEvent::None) return event;
    if (!music.opening && !music.playing) break;  // stopped: what is left goes with the stop's flush
  }
  if (music.opening && music.openDeadline != 0 && g_get_monotonic_time() >= music.openDeadline) {
    StopPipeline();
    return MusicEvent::Late;
  }
  return MusicEvent::None;
}

void MusicClose() {
  if (music.playbin == nullptr) return;
  music.opening = 0;
  music.playing = 0;
  WishPlaybin(nullptr);
  gst_object_unref(music.bus);
  if (music.volume != nullptr) gst_object_unref(music.volume);
  gst_object_unref(music.playbin);
  music = MusicState{};
}

bool MusicEnd(std::uint32_t boundMs) {
  MusicClose();
  if (!worker.joinable()) return true;
  MusicWork& w = *work;
  std::unique_lock<std::mutex> guard(w.lock);
  w.ending = 1;
  w.changed.notify_all();
  if (!w.changed.wait_for(guard, std::chrono::milliseconds(boundMs), [&w] { return w.ended != 0; })) {
    // Inside a state change that waits on a stopped sound server: the thread keeps its block and its
    // playbin, and ends with the process.
    guard.unlock();
    worker.detach();
    work = nullptr;
    return false;
  }
  guard.unlock();
  worker.join();
  w.ending = 0;
  w.ended = 0;
  w.run = w.playRun = w.heldRun = w.heldPlayRun = w.answeredRun = 0;
  return true;
}

std::int32_t MusicGetVolume() {
  if (music.playbin == nullptr) return 0;
  double cubic = gst_stream_volume_get_volume(GST_STREAM_VOLUME(music.volume), GST_STREAM_VOLUME_FORMAT_CUBIC);
  // Rounded: the linear value stored holds the cube of ours, which rarely comes back exact.
  long volume = std::lround(cubic * 100.0);
  return static_cast<std::int32_t>(volume < 0 ? 0 : volume > 100 ? 100 : volume);
}

void MusicSetVolume(std::int32_t volume) {
  if (music.playbin == nullptr) return;
  if (volume < 0) volume = 0;
  if (volume > 100) volume = 100;
  gst_stream_volume_set_volume(GST_STREAM_VOLUME(music.volume), GST_STREAM_VOLUME_FORMAT_CUBIC, volume / 100.0);
}
