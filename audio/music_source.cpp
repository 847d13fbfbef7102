/*
 * Reads the music's name from the play folder, strips its line end and tells an internet address
 * from a file name.
 */
#include "audio/music_source.h"

#include <cstdio>
#include <cstring>

#include "game/game_files.h"
#include "platform/system/folders.h"
#include "platform/system/regular_file.h"

MusicSource ReadMusicSource() {
  MusicSource source = {};
  std::FILE* file = RegularFileOpenStream(FoldersPlayFile(MusicFileName).text);  // a FIFO or folder reads as missing
  if (file == nullptr) return source;
  // fgets stops after a line feed or 511 characters, exactly the rule; nothing read gives "".
  if (std::fgets(source.text, sizeof source.text, file) == nullptr) source.text[0] = '\0';
  std::fclose(file);
  return source;
}

MusicSource MusicSourceWithoutLineEnd(const char* text) {
  // The zeroed array supplies the terminator, since the memcpy below copies only the characters.
  MusicSource source = {};
  std::size_t length = std::strlen(text);
  if (length >= sizeof source.text) length = sizeof source.text - 1;
  std::memcpy(source.text, text, length);
  // Removes one line end at most: "a.ogg\r\n" goes from length 7 to 5, while a carriage return
  // without a line feed stays.
  if (length > 0 && source.text[length - 1] == '\n') {
    source.text[--length] = '\0';
    if (length > 0 && source.text[length - 1] == '\r') source.text[--length] = '\0';
  }
  return source;
}

std::int32_t MusicSourceIsAddress(const char* text) {
  return std::strncmp(text, "http://", 7) == 0 || std::strncmp(text, "https://", 8) == 0 ? 1 : 0;
}
