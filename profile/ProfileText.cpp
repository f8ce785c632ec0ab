/*
 * Reads the profile's coded text as fields and numbers through DataController, with defaults for
 * fields or files that cannot be read.
 */
#include "profile/ProfileText.h"

#include "data/DataController.h"
#include "engine/Log.h"

namespace profile_text {

std::vector<std::string> cut(const std::string& text, char flag) {
    std::vector<std::string> pieces;
    DataController::cutStringByFlag(text, pieces, flag);
    return pieces;
}

const std::string& Fields::text(size_t i) const {
    // Static because text() returns a reference: an index past the end needs an empty string that
    // outlives the call.
    static const std::string kNone;
    return i < _pieces.size() ? _pieces[i] : kNone;
}

int Fields::integer(size_t i) const { return i < _pieces.size() ? DataController::str2int(_pieces[i]) : 0; }

int64_t Fields::integer64(size_t i) const { return i < _pieces.size() ? DataController::str2long(_pieces[i]) : 0; }

int savedNumber(const char* name, int fallback) {
    std::string text;
    // The fallback covers a failed read only; text that was read goes to str2int whatever it
    // holds.
    if (!DataController::readDataFromCodedFile(name, text)) return fallback;
    return DataController::str2int(text);
}

bool saveNumber(const char* name, int value) {
    return DataController::writeCodedDataToFile(name, DataController::int2str(value));
}

void reportSkipped(const char* part, size_t skipped) {
    if (skipped == 0) return;
    engine::logWarning(kTag, std::string(part) + " part: " + std::to_string(skipped) +
                                 " record(s) with too few fields skipped");
}

}  // namespace profile_text
