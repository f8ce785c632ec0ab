#pragma once
// One log for the engine and the game. Each line carries a tag (the part of
// the system that speaks); the desktop host prints "TAG: message", tests
// install a sink to read what was said. Safe from any thread.

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, const std::string& tag, const std::string& message)>;

void log(const std::string& tag, const std::string& message);
void logWarning(const std::string& tag, const std::string& message);
void logError(const std::string& tag, const std::string& message);
void logAt(LogLevel level, const std::string& tag, const std::string& message);

// Replaces the sink; an empty sink restores the default (info to stdout,
// warnings and errors to stderr). Returns the previous sink.
LogSink setLogSink(LogSink sink);

}  // namespace engine
