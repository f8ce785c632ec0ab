/*
 * Logs, under a lock, a notice for each class name the first time it is passed in, then stays
 * silent.
 */
#include "menu/MenuPage.h"

#include <mutex>
#include <set>
#include <string>

#include "engine/Log.h"

void sayNotBuiltYet(const char* className) {
    static std::mutex mutex;
    static std::set<std::string> said;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!said.insert(className).second) return;
    }
    engine::log("menu", std::string(className) + " is not built yet");
}
