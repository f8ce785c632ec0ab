#pragma once
// Touch scripts for the desktop host: one touch event a line,
//
//   FRAME down|move|up X Y [FINGER]
//
// FRAME counts from 1 (the event is queued at the start of that frame), X
// and Y are design coordinates (origin bottom left), FINGER is a whole
// number from 0 (default 0). "#" starts a comment; blank lines are fine.
// Events come out sorted by frame, in file order within a frame. A finger
// must be down to move or lift and up to go down; any fault is reported
// with its line number.

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Geometry.h"

namespace host {

struct ScriptTouch {
    unsigned frame = 0;
    engine::Director::TouchPhase phase = engine::Director::TouchPhase::Began;
    engine::Vec2 point;
    int finger = 0;
    int line = 0;  // where it was written
};

// Parses a whole script. On the first bad line returns false, leaves out
// untouched and sets error to "line N: what is wrong".
bool parseTouchScript(const std::string& text, std::vector<ScriptTouch>* out, std::string* error);

// Reads a decimal whole number that fills all of text and lies in
// [min, max]; false for anything else (signs other than a leading '-',
// spaces, overflow). Shared with the host's option parser.
bool parseWholeNumber(const std::string& text, long long min, long long max, long long* out);

// Reads and parses a file; an unreadable file is an error too ("PATH: ...").
bool loadTouchScript(const std::string& path, std::vector<ScriptTouch>* out, std::string* error);

}  // namespace host
