/*
 * Parses JSON text into a rapidjson document, either straight away or with a Watch looking on. In
 * the watched form Document::Populate runs WatchedParse, whose reader sends its events to Watched,
 * which asks the watch before it builds the value in the document. The outcome comes back in
 * WatchedParse's result, because Populate records no parse error on the document.
 */
#include "engine/JsonText.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace engine {

namespace {

// Hands every part to the watch, then (when it agrees) to the document.
class Watched {
public:
    Watched(rapidjson::Document& document, JsonText::Watch& watch) : _document(document), _watch(watch) {}
    using SizeType = rapidjson::SizeType;

    // The order around && matters: when the watch refuses, the document never receives the value,
    // and the false return makes the reader stop with kParseErrorTermination.
    bool Null() { return _watch.scalar() && _document.Null(); }
    bool Bool(bool b) { return _watch.scalar() && _document.Bool(b); }
    bool Int(int i) { return _watch.scalar() && _document.Int(i); }
    bool Uint(unsigned i) { return _watch.scalar() && _document.Uint(i); }
    bool Int64(int64_t i) { return _watch.scalar() && _document.Int64(i); }
    bool Uint64(uint64_t i) { return _watch.scalar() && _document.Uint64(i); }
    bool Double(double d) { return _watch.scalar() && _document.Double(d); }
    // The reader calls this only under kParseNumbersAsStringsFlag, which the parse below does not
    // set.
    bool RawNumber(const char* text, SizeType length, bool copy) {
        return _watch.scalar() && _document.RawNumber(text, length, copy);
    }
    bool String(const char* text, SizeType length, bool copy) {
        return _watch.scalar() && _document.String(text, length, copy);
    }
    bool StartObject() { return _watch.startObject() && _document.StartObject(); }
    bool Key(const char* text, SizeType length, bool copy) {
        return _watch.key(text, length) && _document.Key(text, length, copy);
    }
    bool EndObject(SizeType members) {
        // The watch cannot refuse an end, so only the document's answer counts here.
        _watch.endObject();
        return _document.EndObject(members);
    }
    bool StartArray() { return _watch.startArray() && _document.StartArray(); }
    bool EndArray(SizeType elements) {
        _watch.endArray();
        return _document.EndArray(elements);
    }

private:
    rapidjson::Document& _document;
    JsonText::Watch& _watch;
};

// Runs the reader over the text into the document (Document::Populate's
// generator).
struct WatchedParse {
    const char* text;
    size_t length;
    JsonText::Watch& watch;
    rapidjson::ParseResult result;

    bool operator()(rapidjson::Document& document) {
        rapidjson::MemoryStream memory(text, length);
        // This stream skips a leading UTF-8 byte order mark, as Document::Parse does for the
        // unwatched form.
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(memory);
        Watched handler(document, watch);
        rapidjson::Reader reader;
        result = reader.Parse<rapidjson::kParseIterativeFlag>(stream, handler);
        // Populate takes over the finished root value only on true; after false it just clears its
        // stack.
        return !result.IsError();
    }
};

}  // namespace

bool JsonText::parse(rapidjson::Document& document, const char* text, size_t length) {
    if (!text) {
        text = "";
        length = 0;
    }
    document.Parse<rapidjson::kParseIterativeFlag>(text, length);
    return !document.HasParseError();
}

bool JsonText::parse(rapidjson::Document& document, const char* text, size_t length, Watch& watch,
                     rapidjson::ParseResult* result) {
    if (!text) {
        text = "";
        length = 0;
    }
    document.SetNull();
    // Populate takes the generator by reference, so the result can still be read from it
    // afterwards.
    WatchedParse parse{text, length, watch, {}};
    document.Populate(parse);
    if (result) *result = parse.result;
    if (parse.result.IsError()) document.SetNull();
    return !parse.result.IsError();
}

}  // namespace engine
