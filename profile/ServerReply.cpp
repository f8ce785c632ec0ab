/*
 * Parses a reply once and answers each lookup with a value or a neutral default, so callers need
 * no checks of their own. The lookups by key all pass through memberAt, and the as... functions
 * then check the kind.
 */
#include "profile/ServerReply.h"

#include <cstring>

#include "data/DataController.h"

namespace {

const rapidjson::Value& nullValue() {
    // A default-constructed rapidjson value is null; being static, it can be returned by
    // reference.
    static const rapidjson::Value value;
    return value;
}

}  // namespace

ServerReply::ServerReply(const char* text) {
    // strlen must not be given a null pointer, so null text goes in with length 0.
    if (!DataController::parseJson(_document, text, text ? std::strlen(text) : 0) || !_document.IsObject())
        _document.SetObject();
}

const rapidjson::Value& ServerReply::memberAt(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return nullValue();
    const auto found = object.FindMember(rapidjson::StringRef(key, std::strlen(key)));
    return found == object.MemberEnd() ? nullValue() : found->value;
}

int ServerReply::intAt(const rapidjson::Value& object, const char* key) { return asInt(memberAt(object, key)); }

int64_t ServerReply::int64At(const rapidjson::Value& object, const char* key) {
    return asInt64(memberAt(object, key));
}

std::string ServerReply::textAt(const rapidjson::Value& object, const char* key) {
    return asText(memberAt(object, key));
}

// IsInt is false for 3.0 and for 3000000000, so both read as 0.
int ServerReply::asInt(const rapidjson::Value& value) { return value.IsInt() ? value.GetInt() : 0; }

int64_t ServerReply::asInt64(const rapidjson::Value& value) { return value.IsInt64() ? value.GetInt64() : 0; }

std::string ServerReply::asText(const rapidjson::Value& value) {
    return value.IsString() ? std::string(value.GetString(), value.GetStringLength()) : std::string();
}
