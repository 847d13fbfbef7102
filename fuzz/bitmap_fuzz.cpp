// The picture loader on any bytes: the header check, the reading (plain rows by our own reader, any
// other kind by the library's) and the conversion to the game's surface format.
#include <cstddef>
#include <cstdint>

#include "fuzz/memory_file.h"
#include "platform/screen/surface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const MemoryFile file;
  file.Hold(data, size);
  Bitmap* bitmap = BitmapLoad(file.Name());
  if (bitmap == nullptr) return 0;
  if (BitmapWidth(*bitmap) <= 0 || BitmapHeight(*bitmap) <= 0) __builtin_trap();
  delete BitmapConvert(*bitmap);
  BitmapFree(bitmap);
  return 0;
}
