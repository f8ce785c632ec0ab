#pragma once
// Collects what is logged while it lives, from any thread, and puts the
// previous sink back at the end.
//
// `lines` holds the warnings and errors as "tag: message"; read it directly
// only where no other thread logs. The member functions lock, so they may be
// called while other threads are still logging.

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace holdline_test {

class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string tag;
        std::string message;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Whether a warning or error contains `part` (in its tag or message).
    bool said(const std::string& part) const;
    // Every line, info lines too, oldest first.
    std::vector<Line> all() const;
    // The messages of one level, only those from `tag` when it is not empty.
    std::vector<std::string> messages(engine::LogLevel level, const std::string& tag = "") const;
    // How many warnings and errors, only those from `tag` when it is not empty.
    size_t problems(const std::string& tag = "") const;
    // Forgets everything collected so far.
    void clear();

    std::vector<std::string> lines;

private:
    mutable std::mutex _mutex;
    std::vector<Line> _all;
    engine::LogSink _previous;
};

}  // namespace holdline_test
