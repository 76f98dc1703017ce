#pragma once
// The older name of the super chest pickup, kept for the pieces that use it.

#include "world/SuperChestPickup.h"

// Behaves exactly as SuperChestPickup.
class PickupSuperChest : public SuperChestPickup {};
