// The sound header check on any bytes, and whatever it lets through read by the mixer as the game reads
// a click: a header that passes must never crash the mixer or make it take more than the check allows.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/sound/wav_header.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 512) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const WavVerdict verdict = WavHeaderCheck(data, size < WavHeadBytes ? size : WavHeadBytes, size);
  if ((verdict.fits != 0) == (verdict.reason != nullptr)) __builtin_trap();
  if (verdict.fits == 0) return 0;
  // As the game loads a click (platform/sound/sound.cpp): the mixer never closes the source itself.
  SDL_RWops* bytes = SDL_RWFromConstMem(data, static_cast<int>(size));
  Mix_Chunk* chunk = Mix_LoadWAV_RW(bytes, 0);
  SDL_RWclose(bytes);
  if (chunk != nullptr) {
    if (chunk->alen > WavLargestConverted) __builtin_trap();
    Mix_FreeChunk(chunk);
  }
  return 0;
}
