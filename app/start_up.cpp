#include "app/start_up.h"

#include <cstdio>
#include <new>

#include "app/game_objects.h"
#include "app/introduction.h"
#include "app/warning_icon.h"
#include "audio/audio.h"
#include "audio/music_source.h"
#include "display/display_device.h"
#include "display/full_screen_picture.h"
#include "display/gem_sprites.h"
#include "display/hud.h"
#include "display/picture_file.h"
#include "display/selection_mark.h"
#include "game/board.h"
#include "game/game_files.h"
#include "game/gem_random.h"
#include "platform/screen/message_box.h"
#include "platform/screen/screen.h"
#include "platform/screen/window.h"
#include "platform/system/clock.h"
#include "platform/system/fatal_lines.h"
#include "platform/system/identity.h"

namespace {

constexpr const char* GameName = "Tessaly";  // as the volume mixer lists the sound

bool Made(const void* object, const char* what) {
  if (object == nullptr) FatalLinesSay("out of memory for the %s", what);
  return object != nullptr;
}

template <typename Object>
void Destroy(Object*& object) {
  if (object == nullptr) return;
  object->Release();
  delete object;
  object = nullptr;
}

}  // namespace

bool StartUp(const GameOptions& options, HudFont& font) {
  IdentitySet(TESSALY_NAME, GameName);
  const MusicSource source = ReadMusicSource();
  static IntroductionText introduction;  // 12 kB: kept off the stack
  ComposeIntroduction(introduction, source.text, MakerAddress());
  // The display's libraries are loaded and connected while the player reads the box (about 25 ms
  // less to the first frame); no display is reported when the window cannot open.
  WindowConnect();
  // So is the font, at the scale of the window to come: looking the face up and drawing its glyphs takes
  // 30 ms at 1x and 50 ms at 3x that the player would otherwise wait for the first frame, and a large
  // desktop's font is not first drawn at 1x and freed.
  int width = 0, height = 0;
  const ScreenScale planned =
      WindowPlannedSize(options.window, width, height) ? ScreenScaleFor(width, height) : ScreenScaleOne;
  font.SetScale(planned);
  // And the pictures, on a thread of their own: 235 ms at 1920 x 1080, 350 ms at 3840 x 2160.
  PicturesMakeAhead(planned);
  MessageBoxWarning(IntroductionTitle, introduction.text, &WarningIcon);

  if (!WindowOpen(WindowTitle, options.window, GameFilePath(GameFile::Icon))) {
    PicturesAheadFree();
    if (!WindowDisplayReached()) FatalLinesSay("no window could be opened (no display?)");
    return false;
  }
  Audio::Start(source.text);
  // The back buffer is the window's own surface, and every picture is made at its scale.
  displayDevice.Create();
  const int missingBefore = PictureMissingCount();

  gemSprites = new (std::nothrow) GemSprites(displayDevice);
  backgroundPicture = new (std::nothrow) FullScreenPicture(displayDevice, GameFile::Background);
  board = new (std::nothrow) Board;
  if (board != nullptr) board->Clear();
  selectionMark = new (std::nothrow) SelectionMark(displayDevice);
  // A whole frame kept through the game only for its end: loaded by the results screen.
  resultsPicture = new (std::nothrow) FullScreenPicture(displayDevice, GameFile::Results, PictureLoading::WhenShown);

  PicturesAheadFree();  // those of another size than the window's

  // New gems are seeded from the game's own clock, so a test's virtual time gives
  // the same boards at every run.
  GemRandomSetSeedSource(ClockTicks);
  bool made = Made(gemSprites, "gem pictures");
  made = Made(backgroundPicture, "background picture") && made;
  made = Made(board, "board") && made;
  made = Made(selectionMark, "selection mark") && made;
  made = Made(resultsPicture, "results picture") && made;
  // Without its pictures the game would play an invisible board: each missing one was named.
  return PictureMissingCount() == missingBefore && made;
}

bool FollowWindowSize(HudFont& font) {
  if (!displayDevice.FollowResize()) return false;
  font.SetScale(displayDevice.scale);
  if (gemSprites != nullptr) gemSprites->Load();
  if (selectionMark != nullptr) selectionMark->Load();
  if (backgroundPicture != nullptr && backgroundPicture->surface != nullptr) backgroundPicture->Load();
  if (resultsPicture != nullptr && resultsPicture->surface != nullptr) resultsPicture->Load();
  return true;
}

int ShutDown() {
  // Not the reverse of creation: the gems go before the background, the board
  // between the mark and the gems.
  Destroy(resultsPicture);
  Destroy(selectionMark);
  delete board;
  board = nullptr;
  Destroy(gemSprites);
  Destroy(backgroundPicture);
  displayDevice.Release();
  Audio::Free();
  WindowClose();
  return 0;
}
