#include "engine/JsonText.h"

namespace engine {

bool JsonText::parse(rapidjson::Document& document, const char* text, size_t length) {
    if (!text) {
        text = "";
        length = 0;
    }
    document.Parse<rapidjson::kParseIterativeFlag>(text, length);
    return !document.HasParseError();
}

}  // namespace engine
