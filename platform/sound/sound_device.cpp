#include <SDL.h>
#include <SDL_mixer.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/sound/sound_device_internal.h"
#include "platform/system/verbose.h"

namespace {

struct DeviceState {
  int open = 0;     // the game's thread may play
  int closing = 0;  // the closer holds the library: the game's thread calls none of it meanwhile
  int stopping = 0;
  int sampleRate = 0;
  int bufferFrames = 0;
  int channelCount = 0;
  int frequency = 0;  // what the device gave at the first open: the loaded samples are made for it
  Uint16 format = 0;
  int channels = 0;
  std::uint32_t quietSince = 0;  // SDL_GetTicks when nothing was last seen sounding; 0: sounding
};

DeviceState device;
std::mutex lock;
std::condition_variable changed;
std::thread closer;  // made at the first open, once

void CloseLoop() {
  std::unique_lock<std::mutex> guard(lock);
  for (;;) {
    changed.wait(guard, [] { return device.closing != 0 || device.stopping != 0; });
    if (device.closing != 0) {
      guard.unlock();
      Mix_CloseAudio();  // drains: seconds on a null sink
      guard.lock();
      device.closing = 0;
      changed.notify_all();
    }
    if (device.stopping != 0) return;
  }
}

bool OpenNow() {
  if (Mix_OpenAudio(device.sampleRate, AUDIO_S16SYS, 2, device.bufferFrames) != 0) return false;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  if (device.frequency == 0) {
    device.frequency = frequency;
    device.format = format;
    device.channels = channels;
    VerboseSay("audio driver %s, the clicks at %d Hz in %d channels", SDL_GetCurrentAudioDriver(), frequency, channels);
  } else if (frequency != device.frequency || format != device.format || channels != device.channels) {
    std::fprintf(stderr, "tessaly: the sound device came back at %d Hz, not %d Hz: the clicks stay silent\n", frequency,
                 device.frequency);
    Mix_CloseAudio();
    return false;
  }
  Mix_AllocateChannels(device.channelCount);
  device.open = 1;
  device.quietSince = 0;
  return true;
}

}  // namespace

bool SoundDeviceOpen(int sampleRate, int bufferFrames, int channelCount) {
  device.sampleRate = sampleRate;
  device.bufferFrames = bufferFrames;
  device.channelCount = channelCount;
  device.frequency = 0;
  if (!OpenNow()) return false;
  if (!closer.joinable()) closer = std::thread(CloseLoop);
  return true;
}

bool SoundDeviceReady(bool& reopened) {
  reopened = false;
  if (device.open != 0) {
    device.quietSince = 0;
    return true;
  }
  if (device.frequency == 0) return false;  // never opened
  {
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [] { return device.closing == 0; });
  }
  reopened = OpenNow();
  return reopened;
}

void SoundDeviceRest(std::uint32_t quietMs) {
  if (device.open == 0) return;
  if (Mix_Playing(-1) != 0) {
    device.quietSince = 0;
    return;
  }
  const std::uint32_t now = SDL_GetTicks();
  if (device.quietSince == 0) {
    device.quietSince = now != 0 ? now : 1;
    return;
  }
  if (now - device.quietSince < quietMs) return;  // unsigned: wraps with the count
  const std::lock_guard<std::mutex> guard(lock);
  device.open = 0;
  device.closing = 1;
  changed.notify_all();
}

bool SoundDeviceIsOpen() { return device.open != 0; }

void SoundDeviceClose() {
  {
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [] { return device.closing == 0; });
  }
  if (device.open != 0) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
  }
  device.open = 0;
  device.frequency = 0;
  if (closer.joinable()) {
    {
      const std::lock_guard<std::mutex> guard(lock);
      device.stopping = 1;
      changed.notify_all();
    }
    closer.join();
    device.stopping = 0;
  }
}
