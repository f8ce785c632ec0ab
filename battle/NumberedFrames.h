#pragma once
// Moved to ui/; kept until every user includes ui/NumberedFrames.h.
#include "ui/NumberedFrames.h"
