#include "engine/SkeletonJson.h"

#include "engine/JsonText.h"

#include <rapidjson/error/en.h>

#include <cmath>

namespace engine {

namespace {

bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

const char* kindName(rapidjson::Type type) {
    switch (type) {
        case rapidjson::kNullType: return "null";
        case rapidjson::kFalseType:
        case rapidjson::kTrueType: return "a boolean";
        case rapidjson::kObjectType: return "an object";
        case rapidjson::kArrayType: return "an array";
        case rapidjson::kStringType: return "a string";
        case rapidjson::kNumberType: return "a number";
    }
    return "?";
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool SkeletonJson::parse(rapidjson::Document& document, const std::string& text, std::string* error) {
    if (text.size() > kMaxTextBytes)
        return fail(error, "file of " + std::to_string(text.size()) + " bytes is larger than allowed");
    if (!JsonText::parse(document, text.data(), text.size()))
        return fail(error, std::string("bad JSON at offset ") + std::to_string(document.GetErrorOffset()) + ": " +
                               rapidjson::GetParseError_En(document.GetParseError()));
    if (!document.IsObject()) return fail(error, "the file is not a JSON object");
    return true;
}

bool SkeletonJson::member(const Value& object, const char* key, rapidjson::Type type, const Value** out,
                          std::string* error) {
    *out = nullptr;
    if (!object.IsObject()) return fail(error, std::string("\"") + key + "\" is looked up in something not an object");
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return true;
    const bool matches = type == rapidjson::kTrueType || type == rapidjson::kFalseType ? it->value.IsBool()
                                                                                        : it->value.GetType() == type;
    if (!matches)
        return fail(error, std::string("\"") + key + "\" should be " + kindName(type) + ", is " +
                               kindName(it->value.GetType()));
    *out = &it->value;
    return true;
}

bool SkeletonJson::readFloat(const Value& object, const char* key, float* out, std::string* error) {
    const Value* v = nullptr;
    if (!member(object, key, rapidjson::kNumberType, &v, error)) return false;
    if (!v) return true;
    const double d = v->GetDouble();
    if (!std::isfinite(d) || std::fabs(d) > 1e9) return fail(error, std::string("\"") + key + "\" is out of range");
    *out = float(d);
    return true;
}

bool SkeletonJson::readString(const Value& object, const char* key, std::string* out, std::string* error) {
    const Value* v = nullptr;
    if (!member(object, key, rapidjson::kStringType, &v, error)) return false;
    if (v) out->assign(v->GetString(), v->GetStringLength());
    return true;
}

bool SkeletonJson::readStringOrNull(const Value& object, const char* key, std::string* out, bool* isNull,
                                    std::string* error) {
    *isNull = false;
    if (object.IsObject()) {
        auto it = object.FindMember(key);
        if (it != object.MemberEnd() && it->value.IsNull()) {
            out->clear();
            *isNull = true;
            return true;
        }
    }
    return readString(object, key, out, error);
}

bool SkeletonJson::readColor(const Value& object, const char* key, float out[4], std::string* error) {
    std::string text;
    if (!readString(object, key, &text, error)) return false;
    if (text.empty() && !object.HasMember(key)) return true;
    if (text.size() != 8 && text.size() != 6)
        return fail(error, std::string("\"") + key + "\" should be RRGGBBAA, is \"" + text + "\"");
    for (size_t i = 0; i < 4; ++i) {
        if (i * 2 >= text.size()) {
            out[i] = 1.f;
            continue;
        }
        const int hi = hexDigit(text[i * 2]), lo = hexDigit(text[i * 2 + 1]);
        if (hi < 0 || lo < 0) return fail(error, std::string("\"") + key + "\" should be hex digits, is \"" + text + "\"");
        out[i] = float(hi * 16 + lo) / 255.f;
    }
    return true;
}

}  // namespace engine
