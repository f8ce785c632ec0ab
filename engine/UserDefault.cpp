/*
 * Keeps settings as text in a sorted map, backed by one file of escaped key=value lines under a
 * header. The first access loads the file through ensureLoaded; getters then parse the stored text
 * and fall back to the caller's default. Setters go through storeValue, which rewrites the whole
 * file whenever something changed. One mutex guards the instance pointer and another the data, and
 * ensureLoaded and save expect the caller to hold the latter.
 */
#include "engine/UserDefault.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <cerrno>
#include <cstdlib>
#include <climits>

namespace engine {
namespace {

const char* kTag = "settings";
const std::string kHeader = "holdline-settings 1";

std::mutex& instanceMutex() {
    // Allocated and never deleted, so the mutex stays usable while static objects are destroyed at
    // exit.
    static std::mutex* m = new std::mutex;
    return *m;
}

UserDefault*& instanceSlot() {
    static UserDefault* instance = nullptr;
    return instance;
}

// Keeps each entry on one line with one bare '=' as separator. The key "a=b" becomes "a\=b", and a
// newline becomes "\x0A".
std::string escape(const std::string& raw) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(raw.size());
    for (char c : raw) {
        // Plain char may be signed; UTF-8 bytes from 0x80 up would then be negative and pass for
        // control characters.
        unsigned char b = static_cast<unsigned char>(c);
        if (c == '\\' || c == '=') {
            out += '\\';
            out += c;
        } else if (b < 0x20 || b == 0x7F) {
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reverses escape, also taking lower-case hex digits. On false, out may hold the part decoded so
// far, so callers must not use it.
bool unescape(const std::string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i + 1 >= text.size()) return false;
        char next = text[++i];
        if (next == '\\' || next == '=') {
            out += next;
        } else if (next == 'x' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            // "\x0A" gives 0 * 16 + 10 = 10, a newline.
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

// Fills values from the file text; false when the text is not a settings file.
bool parse(const std::string& text, std::map<std::string, std::string>& values, size_t& badLines) {
    badLines = 0;
    size_t end = text.find('\n');
    // The whole first line must equal the header, so an empty text or a longer first line is
    // refused.
    if (text.compare(0, end == std::string::npos ? text.size() : end, kHeader) != 0) return false;
    size_t start = end == std::string::npos ? text.size() : end + 1;
    while (start < text.size()) {
        end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // May go one past the end after a last line without a newline; the loop condition then
        // stops.
        start = end + 1;
        if (line.empty()) continue;
        std::string key, value;
        // Every '=' inside a key is escaped, so the first '=' not after a
        // backslash pair ends the key.
        size_t i = 0;
        for (; i < line.size(); ++i) {
            if (line[i] == '\\') {
                // Skips the escaped character. In "a\=b=c" the scan passes the '=' at index 2 and
                // stops at index 4, giving key "a=b" and value "c".
                ++i;
                continue;
            }
            if (line[i] == '=') break;
        }
        // The index can exceed the line's length when the line ends in a backslash, hence >= and
        // not ==.
        if (i >= line.size() || !unescape(line.substr(0, i), key) || !unescape(line.substr(i + 1), value)) {
            ++badLines;
            continue;
        }
        // When a key occurs twice, the later line wins.
        values[key] = value;
    }
    return true;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    UserDefault*& slot = instanceSlot();
    if (!slot) slot = new UserDefault;
    return slot;
}

void UserDefault::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    delete instanceSlot();
    instanceSlot() = nullptr;
}

void UserDefault::ensureLoaded() {
    if (_loaded) return;
    // Set before the work, so a failed load is not repeated, nor its message logged, on each
    // access.
    _loaded = true;
    const std::string& dir = FileUtils::getInstance()->getWritablePath();
    if (dir.empty()) {
        logError(kTag, "no writable directory is set: settings are kept for this run only");
        return;
    }
    // Without a writable directory _path stays empty, which save takes as having nowhere to write.
    _path = dir + fileName();
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(_path)) return;
    std::string text = files->getStringFromFile(_path);
    std::map<std::string, std::string> values;
    size_t badLines = 0;
    // Parsing fills a local map, so a refused file leaves _values untouched.
    if (!parse(text, values, badLines)) {
        logWarning(kTag, _path + " is not a settings file; using defaults");
        return;
    }
    if (badLines > 0)
        logWarning(kTag, _path + ": skipped " + std::to_string(badLines) + " damaged line(s)");
    _values = std::move(values);
}

bool UserDefault::getStored(const std::string& key, std::string& text) {
    std::lock_guard<std::mutex> lock(_mutex);
    ensureLoaded();
    auto it = _values.find(key);
    if (it == _values.end()) return false;
    text = it->second;
    return true;
}

// Only the exact texts count: a stored "1" or "True" gives the default.
bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::string text;
    if (!getStored(key, text)) return defaultValue;
    if (text == "true") return true;
    if (text == "false") return false;
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::string text;
    if (!getStored(key, text) || text.empty()) return defaultValue;
    if (text[0] != '-' && (text[0] < '0' || text[0] > '9')) return defaultValue;  // strtol would skip spaces
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // The end check refuses "12ab", where strtol stops after 12, and a lone "-". The range check
    // matters where long is wider than int: 3000000000 fits a 64-bit long but not an int.
    if (errno != 0 || end != text.c_str() + text.size() || value < INT_MIN || value > INT_MAX)
        return defaultValue;
    return static_cast<int>(value);
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::string text;
    return getStored(key, text) ? text : defaultValue;
}

bool UserDefault::storeValue(const std::string& key, const std::string& text) {
    std::lock_guard<std::mutex> lock(_mutex);
    ensureLoaded();
    auto it = _values.find(key);
    // An unchanged value costs no write, unless the last save failed; then setting the same value
    // again retries it.
    if (it != _values.end() && it->second == text && !_unsaved) return true;
    _values[key] = text;
    return save();
}

bool UserDefault::setBoolForKey(const std::string& key, bool value) { return storeValue(key, value ? "true" : "false"); }

bool UserDefault::setIntegerForKey(const std::string& key, int value) { return storeValue(key, std::to_string(value)); }

bool UserDefault::setStringForKey(const std::string& key, const std::string& value) { return storeValue(key, value); }

// Writes even when nothing has changed, and so also retries a failed save.
bool UserDefault::flush() {
    std::lock_guard<std::mutex> lock(_mutex);
    ensureLoaded();
    return save();
}

bool UserDefault::save() {
    if (_path.empty()) {
        _unsaved = true;
        return false;
    }
    std::string text = kHeader + "\n";
    for (const auto& entry : _values) text += escape(entry.first) + "=" + escape(entry.second) + "\n";
    // The flag records the outcome for storeValue. On failure the values stay in memory and
    // readable.
    _unsaved = !FileUtils::getInstance()->writeFileAtomically(_path, text, 0644);
    if (_unsaved) logError(kTag, "settings could not be saved; they are kept for this run only");
    return !_unsaved;
}

std::string UserDefault::getFilePath() {
    std::lock_guard<std::mutex> lock(_mutex);
    // Loading is what sets _path, so it must come first; the result is empty when no writable
    // directory is set.
    ensureLoaded();
    return _path;
}

}  // namespace engine
