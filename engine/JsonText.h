#pragma once
// The one parse of JSON text from outside the program. rapidjson's
// iterative parser, so nesting depth costs heap, never stack. False
// (document holding the parse error) when the text is not one whole JSON
// value; a null text reads as the empty text.
//
// The watched form tells a Watch of every part as it is read, before the
// part goes into the document, so that a reader may refuse a text (too
// many of something) before the rest of it is built: a watch that returns
// false stops the parse there, and the document stays empty (null).

#include <rapidjson/document.h>

#include <cstddef>

namespace engine {

class JsonText {
public:
    static bool parse(rapidjson::Document& document, const char* text, size_t length);

    class Watch {
    public:
        virtual ~Watch() = default;
        // A value starts: an object, an array, or one of the others (null,
        // boolean, number, string).
        virtual bool startObject() = 0;
        virtual bool startArray() = 0;
        virtual bool scalar() = 0;
        // A member's name, before its value.
        virtual bool key(const char* name, size_t length) = 0;
        virtual void endObject() = 0;
        virtual void endArray() = 0;
    };
    // False with the reason in *result (kParseErrorTermination where the
    // watch refused, at the offset it had reached), document null.
    static bool parse(rapidjson::Document& document, const char* text, size_t length, Watch& watch,
                      rapidjson::ParseResult* result);
};

}  // namespace engine
