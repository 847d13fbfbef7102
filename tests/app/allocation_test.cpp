// What is allocated while a game plays: a whole headless game (SDL's dummy drivers, the music on a fake
// sink, the virtual clock) with every allocation of the process counted from the first ordinary frame to
// the last frame before Q: moves that score, a swap that goes back, a gem let go, the volume keys and
// idle ticks. Each allocation is put down to the first code outside the allocator and the C++ runtime
// that asked for it; the game's own code asks for none. What the libraries allocate is printed.
#include <dlfcn.h>
#include <execinfo.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <pthread.h>
#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "app/game_objects.h"
#include "app/main_loop.h"
#include "game/board.h"
#include "game/screen_layout.h"
#include "platform/screen/window.h"
#include "platform/sound/music.h"
#include "platform/system/clock.h"
#include "platform/test_doors.h"
#include "tests/support/board_moves.h"
#include "tests/support/level_sound.h"
#include "tests/support/plain_pictures.h"

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* block, std::size_t size);
extern "C" void* __libc_memalign(std::size_t alignment, std::size_t size);

namespace {

constexpr int Depth = 24;
constexpr int Kept = 8192;  // allocations whose stacks are kept; the rest are counted

struct Allocation {
  void* frames[Depth];
  int depth;
  std::size_t bytes;
  int mainThread;
};

std::atomic<int> counting{0};
std::atomic<int> taken{0};
std::atomic<long> counted{0};
pthread_t mainThread;
Allocation allocations[Kept];
thread_local int inHook = 0;

// Not inlined, so that every stack starts with this frame and the allocator's.
__attribute__((noinline)) void Note(std::size_t bytes) {
  if (counting.load(std::memory_order_relaxed) == 0 || inHook != 0) return;
  inHook = 1;
  counted.fetch_add(1, std::memory_order_relaxed);
  const int at = taken.fetch_add(1, std::memory_order_relaxed);
  if (at < Kept) {
    Allocation& allocation = allocations[at];
    allocation.depth = backtrace(allocation.frames, Depth);
    allocation.bytes = bytes;
    allocation.mainThread = pthread_equal(pthread_self(), mainThread) ? 1 : 0;
  }
  inHook = 0;
}

}  // namespace

extern "C" void* malloc(std::size_t size) {
  Note(size);
  return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
  Note(count * size);
  return __libc_calloc(count, size);
}
extern "C" void* realloc(void* block, std::size_t size) {
  Note(size);
  return __libc_realloc(block, size);
}
extern "C" void* memalign(std::size_t alignment, std::size_t size) {
  Note(size);
  return __libc_memalign(alignment, size);
}
extern "C" void* aligned_alloc(std::size_t alignment, std::size_t size) {
  Note(size);
  return __libc_memalign(alignment, size);
}
extern "C" int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
  Note(size);
  *block = __libc_memalign(alignment, size);
  return *block != nullptr ? 0 : 12;  // ENOMEM
}

namespace {

// The object a code address lies in ("tessaly" for this program, which holds the game's libraries).
std::string ObjectOf(void* address, Dl_info& info) {
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return "?";
  const char* slash = std::strrchr(info.dli_fname, '/');
  std::string name = slash != nullptr ? slash + 1 : info.dli_fname;
  if (name.rfind("allocation_tests", 0) == 0) return "tessaly";
  return name.substr(0, name.find(".so"));
}

bool IsAllocator(const std::string& object) { return object == "libc" || object == "libstdc++"; }

// The frame of an allocation that asked for it: the first past the hook, the C library and the C++
// runtime's operator new and containers; "tessaly" frames are the game's (or this test's).
struct Asker {
  std::string object;
  void* address = nullptr;
  std::uintptr_t offset = 0;  // in its object, for addr2line
  std::uintptr_t via = 0;     // the game's frame nearest the library's allocation, for addr2line; 0: none
};

Asker AskerOf(const Allocation& allocation) {
  Asker asker;
  for (int i = 2; i < allocation.depth; ++i) {  // 0 is Note, 1 the hook's allocator
    Dl_info info{};
    const std::string object = ObjectOf(allocation.frames[i], info);
    if (IsAllocator(object)) continue;
    asker.object = object;
    asker.address = allocation.frames[i];
    asker.offset =
        reinterpret_cast<std::uintptr_t>(allocation.frames[i]) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    for (int j = i + 1; asker.object != "tessaly" && j < allocation.depth; ++j) {
      Dl_info caller{};
      const std::string callerObject = ObjectOf(allocation.frames[j], caller);
      if (callerObject != "tessaly") {
        if (asker.object.size() < 120 && asker.object.rfind(callerObject) + callerObject.size() != asker.object.size())
          asker.object.append(" < ").append(callerObject);
        continue;
      }
      asker.via =
          reinterpret_cast<std::uintptr_t>(allocation.frames[j]) - reinterpret_cast<std::uintptr_t>(caller.dli_fbase);
      break;
    }
    return asker;
  }
  asker.object = "?";
  return asker;
}

// The function and line of an address of this program, by addr2line.
std::string Where(std::uintptr_t offset) {
  char command[256];
  std::snprintf(command, sizeof command, "addr2line -f -C -i -e /proc/%d/exe 0x%lx 2>/dev/null", getpid(),
                static_cast<unsigned long>(offset - 1));
  std::string out;
  if (FILE* pipe = popen(command, "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) out += std::string("    ") + line;
    pclose(pipe);
  }
  return out;
}

int presents = 0;
int firstCounted = 0, lastCounted = 0;

Message LeftUpOnCell(int column, int row) {
  return {MessageKind::LeftButtonUp, 0, BoardOriginX + CellSize * column + CellSize / 2,
          BoardOriginY + CellSize * row + CellSize / 2, 0};
}
Message RightUpOnCell(int column, int row) {
  return {MessageKind::RightButtonUp, 0, BoardOriginX + CellSize * column + CellSize / 2,
          BoardOriginY + CellSize * row + CellSize / 2, 0};
}
Message KeyUp(std::uint32_t key) { return {MessageKind::KeyUp, key, 0, 0, 0}; }

constexpr int ZoomFrames = 200;
constexpr int PlayedFrames = 3000;  // 30 s of play at the 10 ms step

// The player's script, by present: every 400 frames a scoring move, between them a swap that goes back,
// a gem selected and let go, and the volume keys.
void Play(const Surface&) {
  ++presents;
  if (presents == ZoomFrames + 1) {
    firstCounted = presents;
    counting.store(1);
  }
  if (counting.load() == 0) return;
  const int at = presents - firstCounted;
  if (at >= PlayedFrames) {
    counting.store(0);
    lastCounted = presents;
    WindowInjectMessage(KeyUp(KeyQ));
    return;
  }
  Move move;
  switch (at % 400) {
    case 1:
      if (FindMove(*board, true, move)) {
        WindowInjectMessage(LeftUpOnCell(move.column, move.row));
        WindowInjectMessage(LeftUpOnCell(move.toColumn, move.toRow));
      }
      break;
    case 250:
      if (FindMove(*board, false, move)) {
        WindowInjectMessage(LeftUpOnCell(move.column, move.row));
        WindowInjectMessage(LeftUpOnCell(move.toColumn, move.toRow));
      }
      break;
    case 320:
      WindowInjectMessage(LeftUpOnCell(3, 3));
      WindowInjectMessage(RightUpOnCell(3, 3));
      break;
    case 340:
      WindowInjectMessage(KeyUp(KeyAdd));
      WindowInjectMessage(KeyUp(KeySubtract));
      break;
    default:
      break;
  }
}

TEST(Allocations, NoneOfTheGamesOwnWhilePlaying) {
  PlayFolder folder{play::SavePictures};
  folder.Write("result", "");
  WriteLevelWav(folder.Path() + "/tune.wav", 44100 * 2, 2000);  // the music loops through the whole play
  folder.Write("music", "tune.wav\n");
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("DISPLAY");
  mainThread = pthread_self();
  void* warm[4];
  backtrace(warm, 4);  // loads the unwinder before any count, which allocates on its first call
  ClockUseVirtual(100000);
  MusicUseFakeSink();
  ScreenSetPresentHook(Play);
  EXPECT_EQ(RunGame(), 0);
  ScreenSetPresentHook(nullptr);
  ClockUseReal();
  ASSERT_GT(lastCounted, firstCounted) << "the game ended before its play was counted";

  const int frames = lastCounted - firstCounted;
  const int kept = std::min(taken.load(), Kept);
  struct Sum {
    long count = 0;
    std::size_t bytes = 0;
  };
  std::map<std::string, Sum> byObject;                              // "<thread> <object>"
  std::map<std::uintptr_t, Sum> oursByOffset;                       // the game's own, by where it asked
  std::map<std::string, std::map<std::uintptr_t, Sum>> libraryVia;  // the libraries', by the game's call
  for (int i = 0; i < kept; ++i) {
    const Asker asker = AskerOf(allocations[i]);
    const std::string key =
        std::string(allocations[i].mainThread != 0 ? "main thread, " : "other threads, ") + asker.object;
    byObject[key].count += 1;
    byObject[key].bytes += allocations[i].bytes;
    if (asker.object != "tessaly") {
      libraryVia[key][asker.via].count += 1;
      libraryVia[key][asker.via].bytes += allocations[i].bytes;
    }
    if (asker.object == "tessaly") {
      oursByOffset[asker.offset].count += 1;
      oursByOffset[asker.offset].bytes += allocations[i].bytes;
    }
  }
  std::printf("%ld allocations in %d frames of play (%d with their stacks)\n", counted.load(), frames, kept);
  for (const auto& [key, sum] : byObject) {
    std::printf("  %-40s %6ld allocations, %8zu bytes, %.1f bytes a frame\n", key.c_str(), sum.count, sum.bytes,
                static_cast<double>(sum.bytes) / frames);
    for (const auto& [via, part] : libraryVia[key]) {
      std::printf("    %ld allocations, %zu bytes, called from the game %s\n%s", part.count, part.bytes,
                  via != 0 ? "at" : "nowhere (a thread of the library's own)", via != 0 ? Where(via).c_str() : "");
    }
  }
  std::string ours;
  for (const auto& [offset, sum] : oursByOffset)
    ours += std::to_string(sum.count) + " allocations, " + std::to_string(sum.bytes) + " bytes, asked for at\n" +
            Where(offset);
  EXPECT_TRUE(oursByOffset.empty()) << "the game's own code allocated while playing:\n" << ours;
}

}  // namespace
