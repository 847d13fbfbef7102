#include "audio/audio.h"

#include <chrono>
#include <cstdio>

#include "audio/music_source.h"
#include "game/game_files.h"
#include "platform/sound/music.h"
#include "platform/sound/sound.h"
#include "platform/system/clock.h"
#include "platform/system/verbose.h"

namespace {

// Real milliseconds an open may take: the HTTP source's own timeout fails a stalled server in
// about 2 s; this also ends a server that trickles bytes too slowly ever to fill the preroll.
constexpr std::uint32_t OpenBoundMs = 5000;
constexpr std::uint32_t FirstRetryPauseMs = 1000;
constexpr std::uint32_t LastRetryPauseMs = 32000;
// A stream that played this long before it dropped starts the pauses over from the first.
constexpr std::uint32_t SteadyPlayMs = 30000;
// How long the end waits for the sound server to let go of the music and the clicks' device (a stopped
// server never does).
constexpr auto EndBound = std::chrono::seconds(2);

struct AudioState {
  std::int32_t started = 0;
  std::int32_t address = 0;   // the music is an internet stream: reopened when it ends or drops
  std::int32_t starting = 0;  // the first open, begun beside the game, has not yet played
  MusicSource source = {};    // as opened, for what is said of it
  SoundSample beepSample = {0};
  SoundSample zipSample = {0};
  // Reopening, in the game's ticks (unsigned differences: the count wraps).
  std::int32_t waiting = 0;
  std::uint32_t waitStart = 0;
  std::uint32_t waitMs = 0;
  std::int32_t reopening = 0;
  std::uint32_t reopenStart = 0;
  std::uint32_t nextPauseMs = FirstRetryPauseMs;
  std::uint32_t playingSince = 0;
};

AudioState audio;

void ScheduleReopen(std::uint32_t now) {
  audio.reopening = 0;
  audio.waiting = 1;
  audio.waitStart = now;
  audio.waitMs = audio.nextPauseMs;
  audio.nextPauseMs = audio.nextPauseMs >= LastRetryPauseMs / 2 ? LastRetryPauseMs : audio.nextPauseMs * 2;
}

// The music ends for the rest of the game, said once.
void EndMusic(const char* why) {
  MusicClose();
  std::fprintf(stderr, "tessaly: the music %s %s; the game plays on without it\n", audio.source.text, why);
}

void OnMusicStopped(MusicEvent event, std::uint32_t now) {
  if (audio.starting) {
    audio.starting = 0;
    EndMusic(event == MusicEvent::Late ? "did not start within 5 s" : "cannot be played");
    return;
  }
  if (!audio.address) {
    // A file loops by itself; an end all the same starts it over, an error (the file deleted, made
    // unreadable or cut short) ends the music.
    if (event != MusicEvent::Ended || MusicReopen() == MusicEvent::Failed) EndMusic("can no longer be read");
    return;
  }
  if (!audio.reopening && now - audio.playingSince >= SteadyPlayMs) audio.nextPauseMs = FirstRetryPauseMs;
  ScheduleReopen(now);
}

}  // namespace

void Audio::Start(const char* source) {
  Free();
  audio.started = 1;
  audio.source = MusicSourceWithoutLineEnd(source != nullptr ? source : "");
  if (!SoundOpen()) {
    // Nobody would hear the music: it is not decoded at all (the sink would be a fake one).
    std::fprintf(stderr, "tessaly: no sound device was found; the game plays without sound\n");
    return;
  }
  audio.address = MusicSourceIsAddress(audio.source.text);
  // Begun beside the game, which does not wait for it: it joins when it has prerolled (Update).
  const MusicEvent begun = audio.source.text[0] == '\0' ? MusicEvent::Failed
                           : audio.address != 0         ? MusicBeginUrl(audio.source.text, OpenBoundMs)
                                                        : MusicBeginFile(audio.source.text, OpenBoundMs);
  audio.starting = begun == MusicEvent::None ? 1 : 0;
  VerboseSay("music from the %s \"%s\"%s", audio.address ? "stream" : "file", audio.source.text,
             begun != MusicEvent::Failed ? "" : ", which does not play: no music");
  audio.playingSince = ClockTicks();
  audio.beepSample = SoundLoad(GameFilePath(GameFile::Beep));
  audio.zipSample = SoundLoad(GameFilePath(GameFile::Zip));
}

void Audio::PlayBeep() { SoundPlay(audio.beepSample); }

void Audio::PlayZip() { SoundPlay(audio.zipSample); }

void Audio::VolumeUp() {
  if (!MusicIsOpen()) return;
  std::uint32_t n = static_cast<std::uint32_t>(MusicGetVolume()) + 20u;
  if (n >= 100u) n = 100u;
  MusicSetVolume(static_cast<std::int32_t>(n));
}

void Audio::VolumeDown() {
  if (!MusicIsOpen()) return;
  std::uint32_t n = static_cast<std::uint32_t>(MusicGetVolume()) - 20u;  // wraps below 0 ...
  if (static_cast<std::int32_t>(n) <= 0) n = 0u;                         // ... and is caught as signed
  MusicSetVolume(static_cast<std::int32_t>(n));
}

void Audio::Update() {
  if (!audio.started) return;
  SoundRest();
  if (!MusicIsOpen()) return;
  std::uint32_t now = ClockTicks();
  for (MusicEvent event = MusicPoll(); event != MusicEvent::None; event = MusicPoll()) {
    if (event == MusicEvent::Playing) {
      audio.reopening = 0;
      audio.starting = 0;
      audio.playingSince = now;
    } else {
      OnMusicStopped(event, now);
      if (!MusicIsOpen()) return;
    }
  }
  if (audio.reopening && now - audio.reopenStart >= OpenBoundMs) {
    MusicStop();
    ScheduleReopen(now);
  }
  if (audio.waiting && now - audio.waitStart >= audio.waitMs) {
    audio.waiting = 0;
    audio.reopening = 1;
    audio.reopenStart = now;
    const MusicEvent begun = MusicReopen();
    if (begun == MusicEvent::Playing) {
      audio.reopening = 0;
      audio.playingSince = now;
    } else if (begun == MusicEvent::Failed) {
      OnMusicStopped(begun, now);
    }
  }
}

void Audio::Free() {
  const auto deadline = std::chrono::steady_clock::now() + EndBound;
  MusicClose();  // its thread stops it meanwhile
  const bool soundClosed = SoundClose();
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  const bool musicClosed = MusicEnd(left.count() > 0 ? static_cast<std::uint32_t>(left.count()) : 0);
  if (!soundClosed || !musicClosed) {
    std::fprintf(stderr, "tessaly: the sound server does not answer; the game ends without it\n");
  }
  audio = AudioState{};
}

std::int32_t Audio::Volume() { return MusicIsOpen() ? MusicGetVolume() : -1; }

std::int32_t Audio::MusicPlaying() { return MusicIsPlaying(); }

std::int32_t Audio::SamplesSounding() { return SoundSounding(); }
