#pragma once
// Stored settings: a few named values (bool, int, text) that survive a
// restart, kept in one file, "UserDefault.txt", in the writable directory.
//
// The file is loaded on first use (the writable path must be set by then).
// A missing file reads as all defaults; an unreadable or damaged one too,
// with a warning, and it is replaced by the next set. Every set that
// changes a value rewrites the whole file atomically (temporary file in the
// same folder, synced, renamed over the old one), so a crash leaves either
// the old or the new settings. A set returns false when the file could not
// be written; the value is then kept for this run only.
//
// File format: the first line is "holdline-settings 1"; then one line per
// value, "key=value", sorted by key. In keys and values the bytes '\\', '='
// and every control byte are written as "\\\\", "\\=" and "\\xHH", so any
// byte string round-trips. Values are stored as text: bools as "true" /
// "false", ints in decimal; a get whose stored text does not fit the type
// gives the default.
//
// Safe from any thread. destroyInstance() drops the loaded settings (tests
// use it when the writable path changes); the next getInstance() loads
// again from the then-current writable directory.

#include <map>
#include <mutex>
#include <string>

namespace engine {

class UserDefault {
public:
    static UserDefault* getInstance();
    static void destroyInstance();
    static const char* fileName() { return "UserDefault.txt"; }

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string());

    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    bool setStringForKey(const std::string& key, const std::string& value);

    // Writes the file now (even when nothing changed).
    bool flush();
    // Full path of the settings file (empty when there is no writable path).
    std::string getFilePath();

private:
    UserDefault() = default;
    void ensureLoaded();            // caller holds _mutex
    bool storeValue(const std::string& key, const std::string& text);
    bool save();                    // caller holds _mutex
    bool getStored(const std::string& key, std::string& text);

    std::mutex _mutex;
    bool _loaded = false;
    bool _unsaved = false;
    std::string _path;
    std::map<std::string, std::string> _values;
};

}  // namespace engine
