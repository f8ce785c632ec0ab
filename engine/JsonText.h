#pragma once
// The one parse of JSON text from outside the program. rapidjson's
// iterative parser, so nesting depth costs heap, never stack. False
// (document holding the parse error) when the text is not one whole JSON
// value; a null text reads as the empty text.

#include <rapidjson/document.h>

#include <cstddef>

namespace engine {

class JsonText {
public:
    static bool parse(rapidjson::Document& document, const char* text, size_t length);
};

}  // namespace engine
