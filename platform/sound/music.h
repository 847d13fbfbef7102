// The music over GStreamer: one playbin playing a file in a gapless loop or an internet stream as it
// is. Its state changes run on a thread of the music's own, as each waits on the sound server (for as
// long as a stopped server stays stopped), so every call here returns at once; opens are bounded, the
// bus is drained from the game's thread (no GLib main loop), an error ends the music and never the
// game. With no sound device GStreamer falls back to a fake sink and the music plays silently. Every
// call returns and does nothing harmful when the music is not open.
#pragma once

#include <cstdint>

// What one look at the bus found.
enum class MusicEvent : std::int32_t {
  None,     // nothing (more) to report
  Playing,  // an open begun by MusicReopen has prerolled and now plays
  Ended,    // the stream ended (an internet station stopped sending); the music is stopped
  Failed,   // an error: the music is stopped
  Late,     // an open begun by MusicBeginFile or MusicBeginUrl did not preroll within its bound: stopped
};

// Opens `path` (a file name, made a file:// address) to play in a gapless loop. Waits at most
// `boundMs` milliseconds of real time for the first preroll or an error. 1 when it now plays; on 0
// nothing is left open. A name that is not a regular file (a FIFO, a folder) is refused at once.
std::int32_t MusicOpenFile(const char* path, std::uint32_t boundMs);
// Opens an internet address, passed through as it is; bounded and reported as MusicOpenFile.
std::int32_t MusicOpenUrl(const char* url, std::uint32_t boundMs);
// The same opens, begun and returned from at once, so that nothing waits for the disk, the network or
// the sound server: Failed when nothing could be begun (nothing is left open), None when MusicPoll will
// report Playing, Failed, Ended, or Late once `boundMs` milliseconds of real time have passed without a
// preroll.
MusicEvent MusicBeginFile(const char* path, std::uint32_t boundMs);
MusicEvent MusicBeginUrl(const char* url, std::uint32_t boundMs);
// 1 while a music is open: playing, stopped after an end or error, or reopening.
std::int32_t MusicIsOpen();
// 1 while it plays (it prerolled and has neither ended nor failed since).
std::int32_t MusicIsPlaying();
// Starts the open music over from its address and returns at once: Failed when no music is open, None
// when MusicPoll will later report Playing, Ended or Failed. Its caller bounds the wait (MusicStop ends
// an attempt).
MusicEvent MusicReopen();
// Stops the music (its volume and address are kept for MusicReopen).
void MusicStop();
// One message from the bus, handled; call until it returns None. Never blocks.
MusicEvent MusicPoll();
// Lets the playbin go; its thread stops and releases it. Safe when never opened.
void MusicClose();
// The end: closes the music and waits up to `boundMs` for its thread to stop the playbin and end. False
// when that did not end: the sound server does not answer, and the thread is left to end with the
// process. A later open starts a thread again.
bool MusicEnd(std::uint32_t boundMs);

// Volume on the scale 0..100, as desktop mixers show it (cubic). 0 when no music is open.
std::int32_t MusicGetVolume();
void MusicSetVolume(std::int32_t volume);
