#include "data/DataController.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include <sys/stat.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/FileUtils.h"
#include "engine/JsonText.h"
#include "engine/Log.h"

namespace {

const char* const kTag = "data";
const char* const kBackupSuffix = ".backup";
const char* const kInstallMarker = "user_static_copy_check";
const char kStartMark = 0x02;
const char kEndMark = 0x03;

// ---------------------------------------------------------------------------
// Names and paths

// Names the game turns into paths must stay where they are put.
bool isSafeName(const std::string& name) {
    return !name.empty() && name[0] != '/' && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos && !engine::hasDotDotComponent(name);
}

// Text ids become parts of file names ("Text_" + id + ".txt", "TEXTID/" +
// id), and some come from the server (an account tag holds the host's
// account type): only letters, digits, '_' and '-' may pass.
bool isTextId(const std::string& id) {
    if (id.empty()) return false;
    for (const char c : id) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_' && c != '-') return false;
    }
    return true;
}

// Printable form of a refused name for the log (a NUL would end the line).
std::string shown(const std::string& name) {
    std::string out;
    for (char c : name) out += (c == '\0') ? std::string("\\0") : std::string(1, c);
    return out;
}

// The writable path + name, or empty (and a log line) when it may not be used.
std::string writablePathFor(const std::string& name) {
    if (!isSafeName(name)) {
        engine::logWarning(kTag, "refused file name \"" + shown(name) + "\"");
        return std::string();
    }
    const std::string& dir = engine::FileUtils::getInstance()->getWritablePath();
    if (dir.empty()) {
        engine::logError(kTag, "no writable directory for " + name);
        return std::string();
    }
    return dir + name;
}

// ---------------------------------------------------------------------------
// Whole-file access

enum class WriteResult { Written, NotOpened, Failed };

// Truncates path and writes bytes; every step is checked, the close too.
WriteResult writeBytes(const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return WriteResult::NotOpened;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    return ok ? WriteResult::Written : WriteResult::Failed;
}

// Whole file; false when it cannot be opened or read.
bool readBytes(const std::string& path, std::string& out) {
    out.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    // A regular file is read in one go at the size it has now (whatever it
    // grew by since follows in pieces). Anything else - a folder has a
    // size too, and it can be huge - only in pieces, until a read fails.
    struct stat info {};
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        out.resize(static_cast<size_t>(info.st_size));
        out.resize(std::fread(&out[0], 1, out.size(), file));
    }
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, n);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok) out.clear();
    return ok;
}

// Replaces the file at path with bytes through a temporary file in the
// same folder; the file is untouched when that fails. `name` is what the
// log line calls it.
bool replaceWhole(const std::string& path, const std::string& bytes, const std::string& name) {
    if (engine::FileUtils::getInstance()->writeFileAtomically(path, bytes)) return true;
    engine::logError(kTag, "cannot write " + name + "; the old copy is kept");
    return false;
}

// The coded data form of text: each byte coded by its position, then the
// line feed that ends it.
std::string codedDataBytes(const std::string& text) { return coded::encodeData(text) + '\n'; }

bool refuseLineFeed(const std::string& name, const std::string& text) {
    if (text.find('\n') == std::string::npos) return false;
    engine::logError(kTag, "not written: " + name + " (a line feed cannot be stored in a coded file)");
    return true;
}

// ---------------------------------------------------------------------------
// Numbers

// value = value x 10 + (byte - '0') over every byte after an optional '-',
// computed without sign so that the wrap is defined.
template <typename Unsigned>
Unsigned parseDecimal(std::string_view text) {
    if (text.empty()) return 0;
    size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative) {
        if (text.size() == 1) return 0;
        i = 1;
    }
    Unsigned value = 0;
    for (; i < text.size(); ++i) {
        const int digit = static_cast<signed char>(text[i]) - '0';
        value = value * 10u + static_cast<Unsigned>(static_cast<long long>(digit));
    }
    return negative ? static_cast<Unsigned>(Unsigned(0) - value) : value;
}

void splitDroppingEmpty(const std::string& text, std::vector<std::string>& pieces, char flag) {
    std::vector<std::string_view> views;
    DataController::cutViewsByFlag(text, views, flag);
    pieces.clear();
    pieces.reserve(views.size());
    for (std::string_view view : views) pieces.emplace_back(view);
}

// ---------------------------------------------------------------------------
// The test clock

std::atomic<bool> g_timeSourceSet{false};
std::mutex g_timeSourceMutex;
std::function<int64_t()> g_timeSource;

// The profile's files, emptied when a new account is registered.
const char* const kSaveDataNames[] = {
    "userdata_action",          "userdata_action_last_checkTime", "userdata_chapterlevel",
    "userdata_checkedWeapons",  "userdata_dailytask",             "userdata_elite_day",
    "userdata_elite_number",    "userdata_enemy",                 "userdata_eventtask",
    "userdata_farmdata",        "userdata_gamedata",              "userdata_gold",
    "userdata_guidedata",       "userdata_item",                  "userdata_machinecode",
    "userdata_maintask",        "userdata_role",                  "userdata_selected_chapter",
    "userdata_selected_character", "userdata_selected_mode",      "userdata_tipdata",
    "userdata_weapon",          "userdata_weaponforkill",         "userdata_weaponids",
};

}  // namespace

// ===========================================================================
// Texts by id

std::string DataController::readStrFromId(const std::string& id) {
    if (!isTextId(id)) {
        engine::logWarning(kTag, "refused text id \"" + shown(id) + "\"");
        return std::string();
    }
    std::string raw;
    const std::string& dir = engine::FileUtils::getInstance()->getWritablePath();
    std::string serverFile;
    if (!dir.empty() && readBytes(dir + "Text_" + id + ".txt", serverFile)) {
        const size_t start = serverFile.find(kStartMark);
        if (start != std::string::npos) {
            const size_t end = serverFile.find(kEndMark, start + 1);
            raw = serverFile.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        }
    } else {
        raw = engine::FileUtils::getInstance()->getStringFromFile("TEXTID/" + id);
    }
    std::string text;
    text.reserve(raw.size());
    for (char c : raw) {
        if (c == '(')
            text += "\n\n";
        else
            text += c;
    }
    return text;
}

std::string DataController::readStrFromId(int id) { return readStrFromId(int2str(id)); }

void DataController::inputNewText(int id, const std::string& text) {
    const std::string path = writablePathFor("Text_" + int2str(id) + ".txt");
    if (path.empty()) return;
    std::string bytes(1, kStartMark);
    bytes.append(text, 0, text.find('\0'));
    bytes += kEndMark;
    if (!engine::FileUtils::getInstance()->writeFileAtomically(path, bytes))
        engine::logWarning(kTag, "server text " + int2str(id) + " not stored");
}

// ===========================================================================
// Numbers and texts

int32_t DataController::str2int(std::string_view text) {
    return static_cast<int32_t>(parseDecimal<uint32_t>(text));
}

int64_t DataController::str2long(std::string_view text) {
    return static_cast<int64_t>(parseDecimal<uint64_t>(text));
}

long long DataController::str2longlong(std::string_view text) {
    return static_cast<long long>(parseDecimal<unsigned long long>(text));
}

std::string DataController::int2str(int32_t value) { return std::to_string(value); }

std::string DataController::long2str(int64_t value) { return std::to_string(value); }

void DataController::readStringsFromStringLine(const std::string& line, std::vector<std::string>& pieces) {
    splitDroppingEmpty(line, pieces, ',');
}

void DataController::cutStringByFlag(const std::string& text, std::vector<std::string>& pieces, char flag) {
    splitDroppingEmpty(text, pieces, flag);
}

void DataController::cutViewsByFlag(std::string_view text, std::vector<std::string_view>& pieces, char flag) {
    pieces.clear();
    const char* start = text.data();
    const char* const end = start + text.size();
    const char* at = start;
    auto cutAt = [&pieces, &start](const char* flagAt) {
        if (flagAt != start) pieces.emplace_back(start, static_cast<size_t>(flagAt - start));
        start = flagAt + 1;
    };
#if defined(__SSE2__)
    // Pieces are short: sixteen bytes are compared at once and each flag
    // found is taken from the mask, instead of a search call per piece.
    const __m128i flags = _mm_set1_epi8(flag);
    for (; end - at >= 16; at += 16) {
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), flags)));
        for (; mask != 0; mask &= mask - 1) cutAt(at + __builtin_ctz(mask));
    }
#endif
    for (; at != end; ++at)
        if (*at == flag) cutAt(at);
    if (end != start) pieces.emplace_back(start, static_cast<size_t>(end - start));
}

bool DataController::chekStringLaw(const std::string& text) {
    static const char kRefused[] = "!\"&'(),:;=[]{}|";
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 20) return false;
        if (std::memchr(kRefused, c, sizeof kRefused - 1)) return false;
    }
    return true;
}

namespace {

// The fields of "YYYY-MM-DD hh:mm:ss", each read from its offset up to its
// first non-digit; false for a text shorter than 19 bytes.
bool tickFields(std::string_view text, std::tm& when) {
    if (text.size() < 19) return false;
    auto field = [text](size_t at) {
        uint32_t value = 0;
        for (size_t i = at; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            value = value * 10u + static_cast<uint32_t>(text[i] - '0');
        return static_cast<int>(value);
    };
    when = std::tm{};
    when.tm_year = static_cast<int>(static_cast<uint32_t>(field(0)) - 1900u);
    when.tm_mon = static_cast<int>(static_cast<uint32_t>(field(5)) - 1u);
    when.tm_mday = field(8);
    when.tm_hour = field(11);
    when.tm_min = field(14);
    when.tm_sec = field(17);
    // Local time, daylight saving as the zone has it on that date.
    when.tm_isdst = -1;
    return true;
}

// What mktime gives, without mktime's look at the zone's files on every
// call: the wall time read as UTC, less the zone's offset there. Where the
// offset is not the same for a day either side (a daylight-saving or zone
// change near it), or the fields are out of reach, mktime decides.
int64_t localSeconds(std::tm when) {
    std::tm wall = when;
    const std::time_t asUtc = timegm(&wall);
    std::tm local{};
    if (asUtc == -1 || !localtime_r(&asUtc, &local)) return static_cast<int64_t>(std::mktime(&when));
    const std::time_t at = asUtc - local.tm_gmtoff;
    const long offset = local.tm_gmtoff;
    for (const std::time_t probe : {at - 86400, at + 86400})
        if (!localtime_r(&probe, &local) || local.tm_gmtoff != offset) return static_cast<int64_t>(std::mktime(&when));
    return static_cast<int64_t>(at);
}

}  // namespace

int64_t DataController::GetTick(const std::string& text) {
    std::tm when{};
    if (!tickFields(text, when)) return 0;
    return static_cast<int64_t>(std::mktime(&when));
}

int64_t DataController::GetTickInCurrentZone(std::string_view text) {
    std::tm when{};
    if (!tickFields(text, when)) return 0;
    return localSeconds(when);
}

namespace {

constexpr int kFormatFieldCap = 64;

// Reads decimal digits at text[i...], capped, never overflowing.
int readFormatNumber(const std::string& text, size_t& i) {
    int n = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        if (n <= kFormatFieldCap) n = n * 10 + (text[i] - '0');
        ++i;
    }
    return n > kFormatFieldCap ? kFormatFieldCap : n;
}

std::string formatOneInteger(int64_t value, bool isUnsigned, bool left, bool plus, bool space, bool zero, int width,
                             int precision) {
    uint64_t magnitude = 0;
    std::string sign;
    if (isUnsigned) {
        magnitude = static_cast<uint64_t>(value);
    } else if (value < 0) {
        magnitude = 0 - static_cast<uint64_t>(value);
        sign = "-";
    } else {
        magnitude = static_cast<uint64_t>(value);
        if (plus) sign = "+";
        else if (space) sign = " ";
    }
    std::string digits;
    if (!(magnitude == 0 && precision == 0)) {
        do {
            digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
            magnitude /= 10;
        } while (magnitude != 0);
    }
    if (precision > 0 && static_cast<int>(digits.size()) < precision)
        digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
    std::string body = sign + digits;
    const size_t w = static_cast<size_t>(width);
    if (body.size() >= w) return body;
    const size_t pad = w - body.size();
    if (left) return body + std::string(pad, ' ');
    if (zero && precision < 0) return sign + std::string(pad, '0') + digits;
    return std::string(pad, ' ') + body;
}

}  // namespace

std::string DataController::formatIntegers(const std::string& text, const std::vector<int64_t>& values) {
    std::string out;
    size_t next = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '%') {
            out += text[i++];
            continue;
        }
        const size_t start = i++;
        if (i < text.size() && text[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        bool left = false, plus = false, space = false, zero = false;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '-') left = true;
            else if (c == '+') plus = true;
            else if (c == ' ') space = true;
            else if (c == '0') zero = true;
            else if (c != '#') break;
        }
        const int width = readFormatNumber(text, i);
        int precision = -1;
        if (i < text.size() && text[i] == '.') {
            ++i;
            precision = readFormatNumber(text, i);
        }
        if (i < text.size() && (text[i] == 'h' || text[i] == 'l')) {
            const char c = text[i++];
            if (i < text.size() && text[i] == c) ++i;
        } else if (i < text.size() && (text[i] == 'j' || text[i] == 'z' || text[i] == 't')) {
            ++i;
        }
        const char conv = i < text.size() ? text[i] : '\0';
        const bool integer = conv == 'd' || conv == 'i' || conv == 'u';
        if (!integer || next >= values.size()) {
            // Not ours, or nothing left to fill it: the text as written, from
            // the '%' on (what follows is copied by the loop).
            out.append(text, start, i - start);
            continue;
        }
        ++i;
        out += formatOneInteger(values[next++], conv == 'u', left, plus, space, zero, width, precision);
    }
    return out;
}

int64_t DataController::GetCurrentS() {
    if (g_timeSourceSet.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(g_timeSourceMutex);
        if (g_timeSource) return g_timeSource();
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec);
}

void DataController::setTimeSourceForTests(std::function<int64_t()> source) {
    std::lock_guard<std::mutex> lock(g_timeSourceMutex);
    g_timeSource = std::move(source);
    g_timeSourceSet.store(static_cast<bool>(g_timeSource), std::memory_order_release);
}

// ===========================================================================
// Coded data files

bool DataController::writeCodedDataToFileOnce(const std::string& name, const std::string& text) {
    if (refuseLineFeed(name, text)) return false;
    const std::string path = writablePathFor(name);
    if (path.empty()) return false;
    return replaceWhole(path, codedDataBytes(text), name);
}

bool DataController::writeCodedDataToFile(const std::string& name, const std::string& text) {
    if (refuseLineFeed(name, text)) return false;
    const std::string path = writablePathFor(name);
    if (path.empty()) return false;
    const std::string bytes = codedDataBytes(text);
    // Each copy is replaced whole or not at all, so whichever copy was
    // complete before stays complete until its successor is: a failed twin
    // leaves the old twin, and the main copy may still go ahead.
    const bool twin = replaceWhole(path + kBackupSuffix, bytes, name + kBackupSuffix);
    const bool main = replaceWhole(path, bytes, name);
    return twin && main;
}

bool DataController::readDataFromCodedFileOnce(const std::string& name, std::string& text) {
    text.clear();
    const std::string path = writablePathFor(name);
    if (path.empty()) return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    // The text ends at the first line feed; a file without one is cut short.
    std::string codedText;
    bool ended = false;
    char buffer[8192];
    size_t n;
    while (!ended && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        const char* end = static_cast<const char*>(std::memchr(buffer, '\n', n));
        ended = end != nullptr;
        codedText.append(buffer, ended ? static_cast<size_t>(end - buffer) : n);
    }
    std::fclose(file);
    if (ended) text = coded::decodeData(codedText);
    return ended;
}

bool DataController::readDataFromCodedFile(const std::string& name, std::string& text) {
    if (readDataFromCodedFileOnce(name, text)) return true;
    return readDataFromCodedFileOnce(name + kBackupSuffix, text);
}

void DataController::destoryADataOnce(const std::string& name) {
    const std::string path = writablePathFor(name);
    if (path.empty()) return;
    for (const std::string& each : {path, path + kBackupSuffix})
        if (writeBytes(each, std::string()) != WriteResult::Written)
            engine::logError(kTag, "cannot empty " + each.substr(path.size() - name.size()));
}

int DataController::removeLeftoverTemporaries() {
    return engine::FileUtils::getInstance()->removeAtomicTemporaries();
}

void DataController::destorySaveDatas() {
    for (const char* name : kSaveDataNames) destoryADataOnce(name);
}

namespace {

std::string levelPath(const std::string& name) { return "Levels/" + name + ".level"; }

// The bytes of a level file; false (and a log line) for a refused name.
bool readLevelFile(const std::string& name, std::string& bytes) {
    bytes.clear();
    if (!isSafeName(name)) {
        engine::logWarning(kTag, "refused level name \"" + shown(name) + "\"");
        return false;
    }
    bytes = engine::FileUtils::getInstance()->getStringFromFile(levelPath(name));
    return true;
}

std::string firstLine(const std::string& bytes) { return bytes.substr(0, bytes.find('\n')); }

// Why the bytes of a level file, whose decoded first line is `plain`, gave
// no JSON document.
std::string levelFault(const std::string& bytes, const std::string& plain, const rapidjson::Document& parsed) {
    if (bytes.empty()) return "the file is missing or empty";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0 || (b < 0x20 && b != '\n' && b != '\r' && b != '\t') || b == 0x7f)
            return "it holds binary data, not a coded level";
    }
    rapidjson::Document unCoded;
    if (engine::JsonText::parse(unCoded, bytes.data(), firstLine(bytes).size()))
        return "it is plain JSON, not in the coded form";
    if (parsed.GetErrorOffset() >= plain.size()) return "it is cut short: the level ends before its text is whole";
    return "it is not in the coded form: its text breaks off as JSON at byte " +
           std::to_string(parsed.GetErrorOffset());
}

}  // namespace

void DataController::readLevelString(const std::string& name, std::string& text) {
    std::string bytes;
    text.clear();
    if (readLevelFile(name, bytes)) text = coded::decodeData(firstLine(bytes));
}

void DataController::readLevelDocument(const std::string& name, rapidjson::Document& level) {
    std::string bytes;
    if (!readLevelFile(name, bytes)) {
        level.SetNull();
        return;
    }
    const std::string text = coded::decodeData(firstLine(bytes));
    if (parseJson(level, text)) return;
    engine::logWarning(kTag, "level file " + levelPath(name) + " gives no waves: " + levelFault(bytes, text, level));
}

// ===========================================================================
// Table files and the install

void DataController::readTableRows(const std::string& name, std::string& text, std::vector<std::string_view>& rows) {
    rows.clear();
    const std::string path = writablePathFor(name);
    if (path.empty() || !readBytes(path, text)) {
        text.clear();
        return;
    }
    // One pass decodes the whole file (line breaks are never substituted),
    // then the rows are cut out of it. The first line is the header.
    text = coded::decodeTable(text);
    const char* const end = text.data() + text.size();
    // Every row ends at a break: the breaks of the more frequent kind bound
    // the row count.
    auto occurrences = [end](const char* at, char c) {
        size_t n = 0;
        for (; at < end; ++n) {
            const void* found = std::memchr(at, c, static_cast<size_t>(end - at));
            if (!found) break;
            at = static_cast<const char*>(found) + 1;
        }
        return n;
    };
    rows.reserve(std::max(occurrences(text.data(), '\n'), occurrences(text.data(), '\r')));
    // The next CR or LF at or after at, or end.
    auto nextBreak = [end](const char* at) {
        const void* feed = std::memchr(at, '\n', static_cast<size_t>(end - at));
        const char* line = feed ? static_cast<const char*>(feed) : end;
        const void* ret = std::memchr(at, '\r', static_cast<size_t>(line - at));
        return ret ? static_cast<const char*>(ret) : line;
    };
    for (const char* at = nextBreak(text.data()); at < end;) {
        ++at;  // past the break that ends the header or the row before
        const char* first = at;
        at = nextBreak(at);
        // A row counts once its line break is read, as the writer ends each.
        if (at != first && at < end) rows.emplace_back(first, static_cast<size_t>(at - first));
    }
}

void DataController::readStringLinesFromCodedFile(const std::string& name, std::vector<std::string>& rows) {
    std::string text;
    std::vector<std::string_view> views;
    readTableRows(name, text, views);
    rows.clear();
    rows.reserve(views.size());
    for (std::string_view view : views) rows.emplace_back(view);
}

bool DataController::writeStaticTable(const std::string& name, std::vector<std::string>& rows) {
    const std::string path = writablePathFor(name);
    if (path.empty()) return false;
    std::string bytes = "\r\n";
    for (const std::string& row : rows) {
        if (row.find_first_of("\r\n") != std::string::npos) {
            engine::logError(kTag, "not written: " + name + " (a row holds a line break)");
            return false;
        }
        bytes += coded::encodeTable(row);
        bytes += "\r\n";
    }
    if (engine::FileUtils::getInstance()->writeFileAtomically(path, bytes)) return true;
    engine::logError(kTag, "cannot write " + name);
    return false;
}

bool DataController::needToCopy() {
    std::string marker;
    readDataFromCodedFile(kInstallMarker, marker);
    return str2int(marker) != 12;
}

void DataController::copyComplete() { writeCodedDataToFile(kInstallMarker, "12"); }

void DataController::copyRestComplete() { writeCodedDataToFile(kInstallMarker, "00"); }

bool DataController::tableTranslation() {
    if (!needToCopy()) return true;
    bool allCopied = true;
    for (const std::string& name : staticTableFiles())
        if (!copyFileToData(name)) allCopied = false;
    if (!allCopied) {
        engine::logError(kTag, "table install incomplete; it runs again at the next start");
        return false;
    }
    copyComplete();
    return true;
}

const std::vector<std::string>& DataController::staticTableFiles() {
    static const std::vector<std::string> kFiles = {
        "static_table_weapon.csv",        "static_table_role_skill.csv",
        "static_table_role.csv",          "static_table_item_shop.csv",
        "static_table_vipbuy.csv",        "static_table_vip.csv",
        "static_table_endless.csv",       "static_table_farm.csv",
        "static_table_endlessexchange.csv", "static_table_farmexchange.csv",
        "static_table_taskmission.csv",   "static_table_taskdaily.csv",
        "static_table_taskevent.csv",     "static_table_chapter.csv",
        "static_table_level.csv",         "static_table_level_star.csv",
        "static_table_enemy.csv",         "static_table_userInitialization.csv",
        "static_table_update.csv",        "static_table_guide.csv",
        "static_table_treasureBox.csv",   "static_table_pay_reword.csv",
    };
    return kFiles;
}

bool copyFileToData(const std::string& name) {
    const std::string path = writablePathFor(name);
    if (path.empty()) return false;
    const std::string bytes = engine::FileUtils::getInstance()->getStringFromFile("Tables/" + name) + '\n';
    const WriteResult result = writeBytes(path, bytes);
    if (result == WriteResult::Written) return true;
    engine::logError(kTag, (result == WriteResult::NotOpened ? "cannot open " : "cannot write ") + name);
    return false;
}

bool DataController::parseJson(rapidjson::Document& document, const char* text, size_t length) {
    return engine::JsonText::parse(document, text, length);
}

bool DataController::parseJson(rapidjson::Document& document, const std::string& text) {
    return parseJson(document, text.data(), text.size());
}
