#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "platform/sound/sound_device_internal.h"
#include "platform/system/verbose.h"

namespace {

struct DeviceState {
  std::atomic<int> open{0};  // the game's thread may play; set by the device's thread after a reopen
  int fresh = 0;             // reopened, its channels not yet grouped by the game's thread
  int closing = 0;           // asked of the device's thread, which holds the library meanwhile
  int opening = 0;
  int busy = 0;  // the device's thread is inside the library: the game's thread calls none of it
  int stopping = 0;
  int started = 0;  // SDL's audio started and the device opened once, by the device's thread
  int inited = 0;   // SDL's audio started: stopped by the close
  int awaited = 0;  // the first open: its caller still waits for the answer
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
// Made at the first open, once: opens, closes and reopens the device. An SDL thread, as SDL keeps state
// per thread (its error text) that only its own threads free at their end.
SDL_Thread* worker = nullptr;

// Opens the device at the clicks' format; 1 when it is open at the format of the first open.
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
  device.quietSince = 0;
  return true;
}

// The device's thread, the first open: SDL's audio starts (its sound-server drivers connect there),
// then the device opens. SDL's audio is stopped on the game's thread, by the close.
bool StartAndOpen(int& inited) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  inited = 1;
  return OpenNow();
}

// The device's thread: a close drains what the server holds (seconds on a null sink) and an open waits
// for the sound server's answer (for as long as a stopped server stays stopped); neither holds a frame.
int DeviceLoop(void*) {
  std::unique_lock<std::mutex> guard(lock);
  for (;;) {
    changed.wait(guard, [] { return device.closing != 0 || device.opening != 0 || device.stopping != 0; });
    if (device.stopping != 0) return 0;
    const bool close = device.closing != 0;
    device.closing = 0;
    device.busy = 1;
    guard.unlock();
    bool opened = false;
    int inited = device.inited;
    if (close) {
      Mix_CloseAudio();
    } else {
      opened = inited != 0 ? OpenNow() : StartAndOpen(inited);
    }
    guard.lock();
    device.busy = 0;
    device.inited = inited;
    if (!close) {
      if (!opened && device.started == 0 && device.awaited == 0)
        std::fprintf(stderr, "tessaly: the sound device did not open; the clicks stay silent\n");
      if (opened) device.started = 1;
      device.opening = 0;
      device.fresh = opened ? 1 : 0;
      device.open.store(opened ? 1 : 0);
    }
    changed.notify_all();
  }
}

}  // namespace

SoundDeviceStart SoundDeviceOpen(int sampleRate, int bufferFrames, int channelCount, std::uint32_t boundMs) {
  device.sampleRate = sampleRate;
  device.bufferFrames = bufferFrames;
  device.channelCount = channelCount;
  device.frequency = 0;
  device.started = 0;
  device.inited = 0;
  if (worker == nullptr) worker = SDL_CreateThread(DeviceLoop, "tessaly-sound", nullptr);
  if (worker == nullptr) return SoundDeviceStart::Failed;
  std::unique_lock<std::mutex> guard(lock);
  device.opening = 1;
  device.awaited = 1;
  changed.notify_all();
  const bool answered = changed.wait_for(guard, std::chrono::milliseconds(boundMs), [] { return device.opening == 0; });
  device.awaited = 0;
  if (!answered) return SoundDeviceStart::Opening;
  if (device.open.load() != 0) return SoundDeviceStart::Open;
  device.stopping = 1;  // no device: the thread ends
  changed.notify_all();
  guard.unlock();
  SDL_WaitThread(worker, nullptr);
  worker = nullptr;
  device.stopping = 0;
  if (device.inited != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device.inited = 0;
  return SoundDeviceStart::Failed;
}

bool SoundDeviceReady(bool& reopened) {
  reopened = false;
  if (device.open.load() != 0) {
    device.quietSince = 0;
    if (device.fresh != 0) {  // written before `open` by the device's thread, which is idle now
      device.fresh = 0;
      reopened = true;
    }
    return true;
  }
  // Asked of the device's thread, after a close under way: this click is late or silent.
  const std::lock_guard<std::mutex> guard(lock);
  if (device.started == 0) return false;  // never opened, or its first open is still under way
  if (device.opening == 0) {
    device.opening = 1;
    changed.notify_all();
  }
  return false;
}

void SoundDeviceRest(std::uint32_t quietMs) {
  if (device.open.load() == 0) return;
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
  device.open.store(0);
  device.closing = 1;
  changed.notify_all();
}

bool SoundDeviceIsOpen() { return device.open.load() != 0; }

bool SoundDeviceClose(std::uint32_t boundMs) {
  {
    std::unique_lock<std::mutex> guard(lock);
    const bool idle = changed.wait_for(guard, std::chrono::milliseconds(boundMs),
                                       [] { return device.busy == 0 && device.closing == 0 && device.opening == 0; });
    if (!idle) {
      // Inside a call that waits on a stopped sound server: the thread and the library are left as they
      // stand, to end with the process.
      device.stopping = 1;
      guard.unlock();
      if (worker != nullptr) SDL_DetachThread(worker);
      worker = nullptr;
      return false;
    }
  }
  if (device.open.load() != 0) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
  }
  device.open.store(0);
  device.fresh = 0;
  device.frequency = 0;
  if (worker != nullptr) {
    {
      const std::lock_guard<std::mutex> guard(lock);
      device.stopping = 1;
      changed.notify_all();
    }
    SDL_WaitThread(worker, nullptr);
    worker = nullptr;
  }
  device.stopping = 0;
  if (device.inited != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device.inited = 0;
  device.started = 0;
  return true;
}
