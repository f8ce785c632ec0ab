#pragma once
// Analytics events, reported to the host; nothing happens on a host
// without the service.

#include <string>

class EventLogManage {
public:
    static void logEvent(const std::string& event);
    static void logSignIn(const std::string& account);
    static void logSignOff();
};
