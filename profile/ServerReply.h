#pragma once
// A game-server reply, read leniently: the text is parsed as one JSON
// document, and every member is looked up with a kind check first. A member
// that is absent, of another kind, or asked of something that is not an
// object reads as the integer 0, the empty text or the null value; a reply
// that is no JSON object at all (such as the transport's "NONE") reads as an
// object without members, so its result code is 0. Of two equal keys the
// first counts.

#include <rapidjson/document.h>

#include <cstdint>
#include <string>

class ServerReply {
public:
    explicit ServerReply(const char* text);

    // "resultCode".
    int code() const { return intAt(_document, "resultCode"); }
    // "resultMessage".
    std::string message() const { return textAt(_document, "resultMessage"); }
    // "data", or the null value.
    const rapidjson::Value& data() const { return memberAt(_document, "data"); }
    // The whole reply.
    const rapidjson::Value& root() const { return _document; }

    // Members of an object value. An integer is a number without fraction
    // that fits the type; a text is a JSON string.
    static const rapidjson::Value& memberAt(const rapidjson::Value& object, const char* key);
    static int intAt(const rapidjson::Value& object, const char* key);
    static int64_t int64At(const rapidjson::Value& object, const char* key);
    static std::string textAt(const rapidjson::Value& object, const char* key);
    // A value itself: 0 or the empty text when it is of another kind.
    static int asInt(const rapidjson::Value& value);
    static int64_t asInt64(const rapidjson::Value& value);
    static std::string asText(const rapidjson::Value& value);

private:
    rapidjson::Document _document;
};
