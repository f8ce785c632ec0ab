/*
 * Turns the text of a touch script into a list of events in frame order. loadTouchScript reads the
 * file and hands its text to parseTouchScript, which cuts off comments, has parseLine turn what is
 * left of a line into an event, sorts the events and has checkFingers replay them. Inside, an
 * empty string means no problem; otherwise the text travels outwards and gains the line number,
 * then the path. The caller's list is assigned only after both checks have passed.
 */
#include "host/TouchScript.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace host {
namespace {

using Phase = engine::Director::TouchPhase;

bool parseCoordinate(const std::string& text, float* out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12px" leaves end short of the text's
    // end and is refused. It also accepts "nan" and "inf", which isfinite turns away.
    if (errno == ERANGE || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    if (std::fabs(v) > 1e6) return false;  // far outside any screen
    *out = static_cast<float>(v);
    return true;
}

bool parsePhase(const std::string& word, Phase* out) {
    if (word == "down") *out = Phase::Began;
    else if (word == "move") *out = Phase::Moved;
    else if (word == "up") *out = Phase::Ended;
    else return false;
    return true;
}

// One line without its comment; "" when it is fine, else what is wrong.
std::string parseLine(const std::string& line, int number, std::vector<ScriptTouch>* out) {
    std::istringstream in(line);
    std::vector<std::string> words;
    // Splitting at white space also drops the carriage return that a file with Windows line ends
    // leaves on each line, as the file is read in binary mode.
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty()) return "";
    if (words.size() < 4 || words.size() > 5)
        return "expected FRAME down|move|up X Y [FINGER], found " + std::to_string(words.size()) + " fields";
    ScriptTouch t;
    t.line = number;
    long long frame = 0;
    if (!parseWholeNumber(words[0], 1, UINT_MAX, &frame)) return "bad frame number '" + words[0] + "' (from 1)";
    t.frame = static_cast<unsigned>(frame);
    if (!parsePhase(words[1], &t.phase)) return "bad event '" + words[1] + "' (down, move or up)";
    if (!parseCoordinate(words[2], &t.point.x)) return "bad x '" + words[2] + "'";
    if (!parseCoordinate(words[3], &t.point.y)) return "bad y '" + words[3] + "'";
    // Without a fifth word the finger stays at the 0 that ScriptTouch starts with.
    if (words.size() == 5) {
        long long finger = 0;
        if (!parseWholeNumber(words[4], 0, INT_MAX, &finger)) return "bad finger '" + words[4] + "' (from 0)";
        t.finger = static_cast<int>(finger);
    }
    out->push_back(t);
    return "";
}

// Fingers go down, move and lift in a sensible order.
std::string checkFingers(const std::vector<ScriptTouch>& events, int* badLine) {
    std::map<int, bool> down;
    for (const ScriptTouch& t : events) {
        // A finger not seen before gets a new entry holding false, so a script cannot open with
        // its move or up.
        bool isDown = down[t.finger];
        *badLine = t.line;
        if (t.phase == Phase::Began && isDown)
            return "finger " + std::to_string(t.finger) + " is already down";
        if (t.phase != Phase::Began && !isDown)
            return "finger " + std::to_string(t.finger) + " is not down";
        // Only an up clears the flag, so down, up, down passes for one finger while down, down
        // fails. A finger still down after the last event is accepted.
        down[t.finger] = t.phase != Phase::Ended;
    }
    return "";
}

}  // namespace

bool parseWholeNumber(const std::string& text, long long min, long long max, long long* out) {
    // strtoll itself would skip leading spaces and take a '+', so the first character is tested
    // before the call.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno == ERANGE || end != text.c_str() + text.size() || end == text.c_str()) return false;
    if (v < min || v > max) return false;
    *out = v;
    return true;
}

bool parseTouchScript(const std::string& text, std::vector<ScriptTouch>* out, std::string* error) {
    std::vector<ScriptTouch> events;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line. A line with only a
        // comment becomes empty and adds no event, but still counts in number.
        line = line.substr(0, line.find('#'));
        std::string problem = parseLine(line, number, &events);
        if (!problem.empty()) {
            *error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    // The sort has to be stable: a down and an up written for the same frame would fail
    // checkFingers if they changed places.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptTouch& a, const ScriptTouch& b) { return a.frame < b.frame; });
    int badLine = 0;
    std::string problem = checkFingers(events, &badLine);
    if (!problem.empty()) {
        *error = "line " + std::to_string(badLine) + ": " + problem;
        return false;
    }
    *out = std::move(events);
    return true;
}

bool loadTouchScript(const std::string& path, std::vector<ScriptTouch>* out, std::string* error) {
    std::error_code ec;
    std::ifstream file(path, std::ios::binary);
    // A directory can open as a stream on some systems, so it is tested for separately; passing ec
    // keeps that test from throwing.
    if (!file || std::filesystem::is_directory(path, ec)) {
        *error = path + ": cannot read the touch script";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        *error = path + ": cannot read the touch script";
        return false;
    }
    if (!parseTouchScript(text.str(), out, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

}  // namespace host
