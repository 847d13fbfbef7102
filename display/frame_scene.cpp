#include "display/frame_scene.h"

#include <algorithm>
#include <cstring>

#include "display/board_drawing.h"
#include "game/screen_layout.h"
#include "platform/screen/text.h"

namespace {

// What a scene's board covers when the next or the last is zoomed: the gems drawn at its step, or the
// whole board at rest.
SurfaceRect BoardBox(const FrameScene& scene) {
  if (scene.pose == BoardPose::Zoomed) {
    return BoardZoomedBox(BoardOriginX, BoardOriginY, static_cast<unsigned>(scene.size));
  }
  return SurfaceRect{BoardOriginX, BoardOriginY, BoardOriginX + BoardSize * CellSize,
                     BoardOriginY + BoardSize * CellSize};
}

bool RectEmpty(const SurfaceRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The smallest box holding both; an empty one adds nothing.
SurfaceRect Hull(const SurfaceRect& a, const SurfaceRect& b) {
  if (RectEmpty(a)) return b;
  if (RectEmpty(b)) return a;
  return SurfaceRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                     std::max(a.bottom, b.bottom)};
}

// The gem's square, or the smallest box holding both squares when a vanishing gem only shrank.
SurfaceRect GemChangeBox(const FrameScene& shown, const FrameScene& next, int index, int shownSide, int nextSide) {
  const SurfaceRect cell = BoardCellRect(BoardOriginX, BoardOriginY, index);
  if (shown.cells[index] != next.cells[index]) return cell;
  return Hull(BoardGemRect(BoardOriginX, BoardOriginY, index, shownSide),
              BoardGemRect(BoardOriginX, BoardOriginY, index, nextSide));
}

FrameScene SceneOf(const Board& board, BoardPose pose, int size, const HudText& hud) {
  FrameScene scene{};
  std::memcpy(scene.cells, board.cells, sizeof scene.cells);
  scene.pose = pose;
  scene.size = size;
  scene.column = -1;
  scene.row = -1;
  scene.hud = hud;
  return scene;
}

// The side of a cell's gem: the whole cell, or the shrinking size.
int GemSide(const FrameScene& scene, int index) {
  return scene.pose == BoardPose::Vanishing && scene.shrinking.flags[index] != 0 ? scene.size : CellSize;
}

bool SameLine(const HudText& a, const HudText& b, int line) {
  return a.length[line] == b.length[line] && std::memcmp(a.line[line], b.line[line], a.length[line]) == 0;
}

}  // namespace

FrameScene FrameSceneStill(const Board& board, std::int32_t column, std::int32_t row, const HudText& hud) {
  FrameScene scene = SceneOf(board, BoardPose::Still, CellSize, hud);
  scene.column = column;
  scene.row = row;
  return scene;
}

FrameScene FrameSceneVanishing(const Board& board, int size, const HudText& hud) {
  FrameScene scene = SceneOf(board, BoardPose::Vanishing, size, hud);
  board.MarkMatches(scene.shrinking);
  return scene;
}

FrameScene FrameSceneZoomed(const Board& board, unsigned step, const HudText& hud) {
  return SceneOf(board, BoardPose::Zoomed, static_cast<int>(step), hud);
}

bool FrameSceneMarkBox(const FrameScene& scene, SurfaceRect& box) {
  if (scene.column == -1 && scene.row == -1) return false;
  // In 64 bits: a selection far off the board must not wrap into a box that looks inside.
  const std::int64_t left = BoardOriginX + static_cast<std::int64_t>(CellSize) * scene.column + MarkOffset;
  const std::int64_t top = BoardOriginY + static_cast<std::int64_t>(CellSize) * scene.row + MarkOffset;
  if (left < 0 || top < 0 || left + MarkPictureSize > ScreenWidth || top + MarkPictureSize > ScreenHeight) return false;
  box = SurfaceRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(left) + MarkPictureSize,
                    static_cast<int>(top) + MarkPictureSize};
  return true;
}

bool SurfaceRectsMeet(const SurfaceRect& a, const SurfaceRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void FrameDamageWhole(FrameDamage& damage) {
  damage.rects[0] = SurfaceRect{0, 0, ScreenWidth, ScreenHeight};
  damage.count = 1;
  for (std::int32_t& line : damage.hudLines) line = 1;
  for (SurfaceRect& box : damage.hudBoxes) box = damage.rects[0];
}

void FrameDamageFind(const FrameScene& shown, const FrameScene& next, const Font* font, FrameDamage& damage,
                     ScreenScale fontScale) {
  damage.count = 0;
  if (shown.pose == BoardPose::Zoomed || next.pose == BoardPose::Zoomed) {
    // Both boxes stand on the board's origin (the zoom grows from its top-left corner), so the box holding
    // both is all that may differ. Restored whole, then drawn: at some steps neighbouring gems overlap.
    const SurfaceRect both = Hull(BoardBox(shown), BoardBox(next));
    if (!RectEmpty(both)) damage.rects[damage.count++] = both;
  } else {
    for (int index = 0; index < CellCount; ++index) {
      const int shownSide = GemSide(shown, index);
      const int nextSide = GemSide(next, index);
      if (shown.cells[index] == next.cells[index] && shownSide == nextSide) continue;
      damage.rects[damage.count++] = GemChangeBox(shown, next, index, shownSide, nextSide);
    }
  }
  if (shown.column != next.column || shown.row != next.row) {
    SurfaceRect box{};
    if (FrameSceneMarkBox(shown, box)) damage.rects[damage.count++] = box;
    if (FrameSceneMarkBox(next, box)) damage.rects[damage.count++] = box;
  }
  for (int line = 0; line < HudLineCount; ++line) {
    damage.hudLines[line] = 0;
    if (SameLine(shown.hud, next.hud, line)) continue;
    const SurfaceRect box = font == nullptr ? HudBox(line, 0, fontScale)
                                            : HudChangeBox(line, *font, shown.hud.line[line], shown.hud.length[line],
                                                           next.hud.line[line], next.hud.length[line], fontScale);
    damage.rects[damage.count++] = box;
    damage.hudLines[line] = 1;
    damage.hudBoxes[line] = box;
  }
}
