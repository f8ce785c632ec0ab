/*
 * Builds the body by appending: text and both forms of value turn their input into a finished
 * string, and pair alone writes to _body.
 */
#include "profile/FormBody.h"

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

std::string FormBody::percentEncode(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The unsigned type keeps c >> 4 within 0 to 15 for bytes above 127; byte 0xE9 becomes "%E9".
    for (unsigned char c : text) {
        if (isUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool FormBody::isRecordText(const std::string& text) {
    for (unsigned char c : text)
        if (!((c >= '0' && c <= '9') || c == '-' || c == ',' || c == ';' || c == ':')) return false;
    // An empty text also passes, so value then sends "key=".
    return true;
}

FormBody& FormBody::text(const char* key, const std::string& freeText) { return pair(key, percentEncode(freeText)); }

FormBody& FormBody::value(const char* key, const std::string& recordText) {
    return pair(key, isRecordText(recordText) ? recordText : percentEncode(recordText));
}

FormBody& FormBody::value(const char* key, int64_t number) { return pair(key, std::to_string(number)); }

FormBody& FormBody::pair(const char* key, const std::string& encoded) {
    // The separator goes before a pair, so the first gets none. The key is written unencoded.
    if (!_body.empty()) _body += '&';
    _body += key;
    _body += '=';
    _body += encoded;
    return *this;
}
