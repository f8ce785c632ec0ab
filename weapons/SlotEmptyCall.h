#pragma once
// The effect of an item slot that was given none: does nothing.

void SlotEmptyCall();
