#pragma once
// The form body of a game-server request: key=value pairs joined by "&",
// in the order they are added, no "&" after the last.
//
// Two kinds of value:
//   text   free text a player typed or the server gave (a nickname, a
//          code, an account, a password, the user id, the token): always
//          percent-encoded, the unreserved characters of RFC 3986 passing
//          as they are, so no value can add a field of its own;
//   value  numbers and the profile's record texts (digits, '-', ',', ';'
//          and ':'): sent as they are; a value holding any other byte is
//          percent-encoded whole.

#include <cstdint>
#include <string>

class FormBody {
public:
    FormBody& text(const char* key, const std::string& freeText);
    FormBody& value(const char* key, const std::string& recordText);
    FormBody& value(const char* key, int64_t number);
    // The body so far.
    const std::string& str() const { return _body; }

    static std::string percentEncode(const std::string& text);
    // True when the text holds only digits, '-', ',', ';' and ':'.
    static bool isRecordText(const std::string& text);

private:
    FormBody& pair(const char* key, const std::string& encoded);
    std::string _body;
};
