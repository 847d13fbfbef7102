/*
 * Defines the shared game objects; the pointers are null before StartUp and again after ShutDown.
 */
#include "app/game_objects.h"

#include "display/display_device.h"

GameState gameState;
DisplayDevice displayDevice;
GemSprites* gemSprites = nullptr;
FullScreenPicture* backgroundPicture = nullptr;
Board* board = nullptr;
SelectionMark* selectionMark = nullptr;
FullScreenPicture* resultsPicture = nullptr;
std::uintptr_t gameTimer = 0;
