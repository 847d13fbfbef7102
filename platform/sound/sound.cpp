#include "platform/sound/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sound/sound_device_internal.h"
#include "platform/sound/wav_header.h"
#include "platform/system/folders.h"
#include "platform/system/outside_wait_internal.h"
#include "platform/system/regular_file.h"

namespace {

constexpr int SampleRate = 44100;
constexpr int BufferFrames = 512;  // 11.6 ms at 44100 Hz: a click follows the press closely
constexpr int ChannelCount = SoundMaxSamples * SoundPlaybacksPerSample;
// Real time with no click sounding after which the device is closed (platform/sound/sound_device_internal.h).
constexpr std::uint32_t QuietCloseMs = 3000;
// What a mixer shows for the clicks' stream; the role comes from the process (platform/identity.h).
constexpr const char* SoundStreamName = "Sounds";
// A click asked for while the device opens again sounds when it is open, if it is open by then: later
// than this it would no longer belong to its move, and is left silent.
constexpr std::uint32_t LateClickMs = 150;
// How long the end waits for an open or a close under way (a stopped sound server never ends one).
constexpr std::uint32_t CloseBoundMs = 2000;
// How long start-up waits for the first open (a few milliseconds on a server that answers): a stopped
// server costs the first frame no more, and the samples are loaded once the device is open.
constexpr std::uint32_t FirstOpenBoundMs = 500;

struct SoundState {
  std::int32_t open = 0;
  std::int32_t sampleCount = 0;
  Mix_Chunk* chunks[SoundMaxSamples + 1] = {};      // [0] stays empty: index 0 is no sample
  std::uint32_t askedAt[SoundMaxSamples + 1] = {};  // SDL_GetTicks of a click waiting for the device; 0: none
  // Samples checked while the first open was still under way, loaded once the device is open; "": none.
  char waiting[SoundMaxSamples + 1][4096] = {};
  std::int32_t waitingCount = 0;
};

SoundState sound;

// Whether the kernel has an ALSA card: each has a control device in /dev/snd, which is how ALSA
// itself finds them.
bool SoundCardPresent() {
  DIR* folder = opendir("/dev/snd");
  if (folder == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(folder)) {
    if (std::strncmp(entry->d_name, "controlC", 8) == 0) {
      found = true;
      break;
    }
  }
  closedir(folder);
  return found;
}

// Whether a PipeWire server may be listening, where its library looks for one.
bool PipeWireSocketPresent() {
  if (std::getenv("PIPEWIRE_REMOTE") != nullptr) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr) return false;
  char socket[4096];
  const int length = std::snprintf(socket, sizeof socket, "%s/pipewire-0", runtime);
  return length > 0 && static_cast<std::size_t>(length) < sizeof socket && access(socket, F_OK) == 0;
}

// SDL takes the first of its drivers that starts, and a driver that starts with nothing to play on
// fails only at the open, each with lines of its own on standard error. So where the system has no
// sound card (and the player named no driver, SDL_AUDIODRIVER), the drivers that can reach only a card
// are left out: ALSA, whose "default" then writes eight lines ("Unknown PCM default"), and sndio, which
// falls back on ALSA's; PipeWire's without a server to reach (its library writes two lines when
// PipeWire is not installed); and, as SDL does itself, the ones taken only by name (dummy, disk). With
// a card, SDL's own order stands.
void ChooseDrivers() {
  if (SDL_GetHint(SDL_HINT_AUDIODRIVER) != nullptr || SoundCardPresent()) return;
  static char list[256];  // start-up only
  list[0] = '\0';
  const bool pipeWire = PipeWireSocketPresent();
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    const char* name = SDL_GetAudioDriver(i);
    const bool left = std::strcmp(name, "alsa") == 0 || std::strcmp(name, "sndio") == 0 ||
                      (!pipeWire && std::strcmp(name, "pipewire") == 0) || std::strcmp(name, "dummy") == 0 ||
                      std::strcmp(name, "disk") == 0;
    if (left) continue;
    if (std::strlen(list) + std::strlen(name) + 2 > sizeof list) break;
    if (list[0] != '\0') std::strcat(list, ",");
    std::strcat(list, name);
  }
  // An empty list would let SDL try every driver again.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, list[0] != '\0' ? list : "none");
}

// The header checked before the mixer sees the file; the stream is left at its start.
bool HeaderFits(std::FILE* stream, const char* path) {
  static unsigned char head[WavHeadBytes];  // start-up only, one load at a time
  const std::size_t got = std::fread(head, 1, sizeof head, stream);
  const bool sized = std::fseek(stream, 0, SEEK_END) == 0;
  const long fileBytes = sized ? std::ftell(stream) : -1;
  if (fileBytes < 0 || std::fseek(stream, 0, SEEK_SET) != 0) return false;
  const WavVerdict verdict = WavHeaderCheck(head, got, static_cast<std::uint64_t>(fileBytes));
  if (verdict.fits == 0) {
    std::fprintf(stderr, "tessaly: the sound %s is left out: %s\n", FoldersDataFile(path).text, verdict.reason);
  }
  return verdict.fits != 0;
}

// Sample n owns the channels 5(n-1) .. 5n-1, grouped under tag n: the group is the cap on playbacks.
int FirstChannel(std::int32_t index) { return (index - 1) * SoundPlaybacksPerSample; }

void GroupChannels(std::int32_t index) {
  const int first = FirstChannel(index);
  Mix_GroupChannels(first, first + SoundPlaybacksPerSample - 1, index);
}

// The sample's file, its header checked, read by the mixer for the open device; null when it cannot be.
Mix_Chunk* LoadChunk(const char* path) {
  std::FILE* stream = RegularFileOpenStream(path);
  if (stream == nullptr) return nullptr;
  if (!HeaderFits(stream, path)) {
    std::fclose(stream);
    return nullptr;
  }
  SDL_RWops* file = SDL_RWFromFP(stream, SDL_TRUE);  // SDL_TRUE: closing the file closes the stream
  if (file == nullptr) {
    std::fclose(stream);
    return nullptr;
  }
  // Reads WAV or Ogg by content. The file is closed here, not by the mixer: asked to, it left the file
  // open after an Ogg it could not read (72 bytes leaked, found by the fuzzer).
  Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
  SDL_RWclose(file);
  return chunk;
}

// The device open for a click or a load; a device opened again has fresh channels, grouped again, and
// the samples that waited for its first open are loaded.
bool DeviceReady() {
  bool reopened = false;
  if (!SoundDeviceReady(reopened)) return false;
  for (std::int32_t i = 1; reopened && i <= sound.sampleCount; ++i) GroupChannels(i);
  for (std::int32_t i = 1; sound.waitingCount != 0 && i <= sound.sampleCount; ++i) {
    if (sound.waiting[i][0] == '\0') continue;
    sound.chunks[i] = LoadChunk(sound.waiting[i]);
    sound.waiting[i][0] = '\0';
    --sound.waitingCount;
  }
  return true;
}

}  // namespace

std::int32_t SoundOpen() {
  if (sound.open) return 1;
  const SoundServerCall waiting;  // the first open, at start-up, asks the sound server
  ChooseDrivers();
  Mix_Init(MIX_INIT_OGG);
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, SoundStreamName);
  if (SoundDeviceOpen(SampleRate, BufferFrames, ChannelCount, FirstOpenBoundMs) == SoundDeviceStart::Failed) {
    Mix_Quit();
    return 0;
  }
  sound.open = 1;
  return 1;
}

bool SoundClose() {
  if (!sound.open) return true;
  // Every playback stopped first. A device the server never lets go of keeps the mixer's state in use:
  // it is left, as the process ends, and so are the samples it may still play, held here to the end.
  if (!SoundDeviceClose(CloseBoundMs)) {
    sound.open = 0;
    return false;
  }
  for (std::int32_t i = 1; i <= sound.sampleCount; ++i) {
    Mix_FreeChunk(sound.chunks[i]);
    sound.chunks[i] = nullptr;
  }
  sound.sampleCount = 0;
  Mix_Quit();
  sound = SoundState{};
  return true;
}

SoundSample SoundLoad(const char* path) {
  if (!sound.open || sound.sampleCount == SoundMaxSamples) return {0};
  if (!DeviceReady()) {
    // The first open is still under way: the file is checked now and loaded once the device is open.
    std::FILE* stream = RegularFileOpenStream(path);
    if (stream == nullptr) return {0};
    const bool fits = HeaderFits(stream, path);
    std::fclose(stream);
    if (!fits || std::strlen(path) >= sizeof sound.waiting[0]) return {0};
    const std::int32_t index = ++sound.sampleCount;
    std::strcpy(sound.waiting[index], path);
    ++sound.waitingCount;
    return {index};
  }
  Mix_Chunk* chunk = LoadChunk(path);
  if (chunk == nullptr) return {0};
  std::int32_t index = ++sound.sampleCount;
  sound.chunks[index] = chunk;
  GroupChannels(index);
  return {index};
}

namespace {

// Starts one playback on the open device.
void PlayNow(std::int32_t index) {
  if (sound.chunks[index] == nullptr) return;  // waits for the device, or could not be read
  int channel = Mix_GroupAvailable(index);
  // Five already sound: the newest click matters more than the oldest one's tail.
  if (channel < 0) channel = Mix_GroupOldest(index);
  if (channel < 0) return;
  Mix_PlayChannel(channel, sound.chunks[index], 0);
}

}  // namespace

void SoundPlay(SoundSample sample) {
  if (!sound.open || sample.index <= 0 || sample.index > sound.sampleCount) return;
  if (!DeviceReady()) {
    const std::uint32_t now = SDL_GetTicks();
    sound.askedAt[sample.index] = now != 0 ? now : 1;
    return;
  }
  PlayNow(sample.index);
}

std::int32_t SoundSounding() {
  if (!sound.open || !SoundDeviceIsOpen()) return 0;
  return static_cast<std::int32_t>(Mix_Playing(-1));
}

void SoundRest() {
  if (!sound.open) return;
  if (sound.waitingCount != 0 && SoundDeviceIsOpen()) DeviceReady();
  for (std::int32_t i = 1; i <= sound.sampleCount; ++i) {
    if (sound.askedAt[i] == 0) continue;
    if (SDL_GetTicks() - sound.askedAt[i] > LateClickMs) {  // unsigned: wraps with the count
      sound.askedAt[i] = 0;
    } else if (SoundDeviceIsOpen() && DeviceReady()) {
      sound.askedAt[i] = 0;
      PlayNow(i);
    }
  }
  SoundDeviceRest(QuietCloseMs);
}
