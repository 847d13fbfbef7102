#include "display/frame_painter.h"

#include "display/board_drawing.h"
#include "display/display_device.h"
#include "display/full_screen_picture.h"
#include "display/gem_sprites.h"
#include "display/selection_mark.h"
#include "game/screen_layout.h"
#include "platform/screen/surface.h"
#include "platform/screen/text.h"
#include "platform/seam.h"

namespace {

Board BoardOf(const FrameScene& scene) {
  Board board{};
  for (int i = 0; i < CellCount; ++i) board.cells[i] = scene.cells[i];
  return board;
}

bool MeetsAny(const SurfaceRect& r, const FrameDamage& damage) {
  for (int i = 0; i < damage.count; ++i) {
    if (SurfaceRectsMeet(r, damage.rects[i])) return true;
  }
  return false;
}

// The damaged rectangles only: background under each, the gems of the cells they meet (a gem stays
// inside its cell, and drawing it again over itself changes nothing), the mark when it stands where a
// gem was drawn again or a rectangle lies, the numbers whose boxes were restored.
void DrawDamage(DisplayDevice& device, const FrameArt& art, const FrameScene& scene, const FrameDamage& damage) {
  Surface& target = *device.backBuffer;
  if (art.background->surface != nullptr) {
    for (int i = 0; i < damage.count; ++i) {
      const SurfaceRect r = device.Map(damage.rects[i]);  // the rectangles are logical, the pictures the window's
      if (r.right > r.left && r.bottom > r.top) SurfaceBlitAt(target, r.left, r.top, *art.background->surface, r);
    }
  }
  if (scene.pose == BoardPose::Zoomed) {
    BoardDrawZoomed(BoardOf(scene), BoardOriginX, BoardOriginY, *art.sprites, static_cast<unsigned>(scene.size));
  } else {
    for (int index = 0; index < CellCount; ++index) {
      if (!MeetsAny(BoardCellRect(BoardOriginX, BoardOriginY, index), damage)) continue;
      const int side = scene.pose == BoardPose::Vanishing && scene.shrinking.flags[index] != 0 ? scene.size : CellSize;
      const SurfaceRect gem = BoardGemRect(BoardOriginX, BoardOriginY, index, side);
      art.sprites->Draw(scene.cells[index], gem.left, gem.top, gem.right - gem.left, gem.bottom - gem.top);
    }
  }
  SurfaceRect box{};
  if (FrameSceneMarkBox(scene, box)) {
    // A gem drawn again in any of the 3 x 3 cells around the mark may have covered a part of it.
    const SurfaceRect near{box.left - CellSize, box.top - CellSize, box.right + CellSize, box.bottom + CellSize};
    if (MeetsAny(near, damage)) art.mark->Draw(BoardOriginX, BoardOriginY, scene.column, scene.row);
  }
  WriteHud(device, *art.font, scene.hud, damage.hudLines, damage.hudBoxes);
}

}  // namespace

void FrameComposeWhole(DisplayDevice& device, const FrameArt& art, const FrameScene& scene) {
  art.background->Draw();
  const Board board = BoardOf(scene);
  switch (scene.pose) {
    case BoardPose::Still:
      BoardDraw(board, BoardOriginX, BoardOriginY, *art.sprites);
      break;
    case BoardPose::Vanishing:
      BoardDrawVanishing(board, BoardOriginX, BoardOriginY, *art.sprites, scene.size);
      break;
    case BoardPose::Zoomed:
      BoardDrawZoomed(board, BoardOriginX, BoardOriginY, *art.sprites, static_cast<unsigned>(scene.size));
      break;
  }
  if (scene.column != -1 || scene.row != -1) art.mark->Draw(BoardOriginX, BoardOriginY, scene.column, scene.row);
  WriteHud(device, *art.font, scene.hud);
}

void FramePainter::Show(DisplayDevice& device, const FrameArt& art, const FrameScene& scene) {
  if (device.backBuffer == nullptr) return;
  const bool known = surface == device.backBuffer && surface->Version() == version;
  if (known) {
    FrameDamageFind(shown, scene, art.font->font, damage, art.font->scale);
    DrawDamage(device, art, scene, damage);
  } else {
    FrameDamageWhole(damage);
    FrameComposeWhole(device, art, scene);
  }
  shown = scene;
  surface = device.backBuffer;
  version = surface->Version();
  // A test may look at the frame drawn in part against the same frame composed whole.
  if (Surface* const whole = SeamFrameWhole(*device.backBuffer)) {
    Surface* const partly = device.backBuffer;
    device.backBuffer = whole;
    FrameComposeWhole(device, art, scene);
    device.backBuffer = partly;
    SeamFrameComposed(*partly);
  }
  device.PresentTouched(damage.rects, damage.count);
  SeamFrameShown();
}
