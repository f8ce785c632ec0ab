/*
 * Sends log lines to one process-wide sink, or to stdout and stderr when none is set. The short
 * calls pick a level and pass through logAt, which shares one mutex with setLogSink, so a sink is
 * not replaced while it runs.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& logMutex() {
    static std::mutex* m = new std::mutex;  // outlives every thread that logs at exit
    return *m;
}

LogSink& currentSink() {
    static LogSink* s = new LogSink;
    return *s;
}

void defaultSink(LogLevel level, const std::string& tag, const std::string& message) {
    FILE* out = level == LogLevel::Info ? stdout : stderr;
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(out, "%s: %s%s\n", tag.c_str(), prefix, message.c_str());
    std::fflush(out);
}

}  // namespace

void logAt(LogLevel level, const std::string& tag, const std::string& message) {
    // Held while the sink runs, so lines do not mix. The mutex is not recursive: a sink must
    // neither log nor call setLogSink.
    std::lock_guard<std::mutex> lock(logMutex());
    LogSink& sink = currentSink();
    if (sink)
        sink(level, tag, message);
    else
        defaultSink(level, tag, message);
}

void log(const std::string& tag, const std::string& message) { logAt(LogLevel::Info, tag, message); }
void logWarning(const std::string& tag, const std::string& message) { logAt(LogLevel::Warning, tag, message); }
void logError(const std::string& tag, const std::string& message) { logAt(LogLevel::Error, tag, message); }

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

}  // namespace engine
