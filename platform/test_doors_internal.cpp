/*
 * Defines the one shared door state, zeroed so every door starts off.
 */
#include "platform/test_doors_internal.h"

TestDoors testDoors{};
