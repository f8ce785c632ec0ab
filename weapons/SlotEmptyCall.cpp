/*
 * Has an empty body, so calling it changes no state.
 */
#include "weapons/SlotEmptyCall.h"

void SlotEmptyCall() {}
