/*
 * The constructor swaps in a sink that files each message under the mutex, and the destructor
 * hands back the sink it displaced, so nested captures must end in the reverse order of their
 * start. Two stores grow together, `_all` with everything and `lines` without the info messages,
 * and the queries scan or copy them under the same lock.
 */
#include "support/LogCapture.h"

namespace holdline_test {

LogCapture::LogCapture() {
    _previous = engine::setLogSink([this](engine::LogLevel level, const std::string& tag, const std::string& msg) {
        std::lock_guard<std::mutex> lock(_mutex);
        _all.push_back({level, tag, msg});
        // Tag "menu" with message "no page" gives "menu: no page", so said() can match across
        // both.
        if (level != engine::LogLevel::Info) lines.push_back(tag + ": " + msg);
    });
}

LogCapture::~LogCapture() { engine::setLogSink(_previous); }

bool LogCapture::said(const std::string& part) const {
    std::lock_guard<std::mutex> lock(_mutex);
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

std::vector<LogCapture::Line> LogCapture::all() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _all;
}

std::vector<std::string> LogCapture::messages(engine::LogLevel level, const std::string& tag) const {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<std::string> found;
    for (const Line& line : _all)
        if (line.level == level && (tag.empty() || line.tag == tag)) found.push_back(line.message);
    return found;
}

size_t LogCapture::problems(const std::string& tag) const {
    std::lock_guard<std::mutex> lock(_mutex);
    size_t n = 0;
    for (const Line& line : _all)
        if (line.level != engine::LogLevel::Info && (tag.empty() || line.tag == tag)) ++n;
    return n;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _all.clear();
    lines.clear();
}

}  // namespace holdline_test
