#pragma once
// Reading skeleton files: one parse of outside JSON text and readers that
// take each key by its kind. The parse is rapidjson's iterative one, so a
// deeply nested file costs heap, not stack; the text size is checked first,
// and the counts the skeleton data bounds (bones, slots, skin attachments of
// all skins together, animations, timeline keys of all animations together)
// as they are read, so a file with too many of them is refused where it
// runs over, before the rest of it is built.
//
// Every reader leaves the default in place when the key is absent and
// fails (with a message naming the key) when it is present with another
// kind or a value out of range. Numbers must be finite.

#include <rapidjson/document.h>

#include <string>

namespace engine {

class SkeletonJson {
public:
    // Larger files are refused unread (the shipped ones are some kB).
    static constexpr size_t kMaxTextBytes = 4u << 20;

    // False with the parser's or the count's reason (and offset) in *error.
    static bool parse(rapidjson::Document& document, const std::string& text, std::string* error);

    using Value = rapidjson::Value;

    static bool readFloat(const Value& object, const char* key, float* out, std::string* error);
    static bool readString(const Value& object, const char* key, std::string* out, std::string* error);
    // A string or null (null gives an empty string and *isNull true).
    static bool readStringOrNull(const Value& object, const char* key, std::string* out, bool* isNull,
                                 std::string* error);
    // "RRGGBBAA" (or "RRGGBB", opaque) into four channels 0..1.
    static bool readColor(const Value& object, const char* key, float out[4], std::string* error);
    // The member, or null when absent; fails when present and not of `type`.
    static bool member(const Value& object, const char* key, rapidjson::Type type, const Value** out,
                       std::string* error);
};

}  // namespace engine
