/*
 * Parses skeleton text into a rapidjson document under fixed limits, then reads single members
 * with their kinds checked. parse() passes a CountWatch to the JSON parser; a hook that returns
 * false stops the parse, and the watch's reason becomes the error. The typed readers go through
 * member(), which treats an absent key as success and a wrong kind as failure. Failures travel up
 * as false with the text in *error, and nothing is kept between calls.
 */
#include "engine/SkeletonJson.h"

#include "engine/JsonText.h"
#include "engine/SkeletonData.h"

#include <rapidjson/error/en.h>

#include <cmath>
#include <vector>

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

// Counts, as the parse reads them, what the skeleton data allows only so
// many of. It follows the containers where those counts live; anything
// deeper or elsewhere is passed over with a depth count alone, so nesting
// costs it nothing.
class CountWatch : public JsonText::Watch {
public:
    const std::string& reason() const { return _reason; }

    bool startObject() override { return enter(false); }
    bool startArray() override { return enter(true); }
    bool scalar() override { return element(); }
    // Animations and skin attachments are object members, so their keys are counted here; bones,
    // slots and timeline keys are array elements, counted in element(). The key is stored first
    // because roleIn() needs it if the value is a container. A repeated name counts again.
    bool key(const char* name, size_t length) override {
        if (_skipped > 0 || _frames.empty()) return true;
        Frame& f = _frames.back();
        f.key.assign(name, length);
        switch (f.role) {
            case Role::Animations: return count(&_animations, SkeletonData::kMaxAnimations, "animations");
            case Role::SkinSlot: return count(&_attachments, SkeletonData::kMaxAttachments, "skin attachments");
            default: return true;
        }
    }
    void endObject() override { leave(); }
    void endArray() override { leave(); }

private:
    // Where a container stands in a skeleton file.
    enum class Role {
        Root,
        Bones,            // root "bones": [bone, ...]
        Slots,            // root "slots": [slot, ...]
        Skins,            // root "skins": [{name, attachments}, ...] or {skin name: skin}
        SkinEntry,        // {name, attachments} of the array form
        SkinSlots,        // {slot name: {attachment name: attachment}}
        SkinSlot,         // {attachment name: attachment}
        Animations,       // root "animations": {name: animation}
        Animation,        // {"bones": ..., "slots": ...}
        AnimationTargets, // {bone or slot name: timelines}
        Timelines,        // {timeline name: [key, ...]}
        Keys,             // [key, ...]
        Other,
    };
    struct Frame {
        Role role;
        bool array;
        std::string key;  // the member being read (objects)
    };

    // The role of a container that starts inside `parent`.
    static Role roleIn(const Frame& parent, bool array) {
        // For {"skins": {"default": {"body": {"box": {}}}}} the roles run Root, Skins, SkinSlots,
        // SkinSlot; the key "box" then counts as one attachment and its object is Other.
        switch (parent.role) {
            case Role::Root:
                if (parent.key == "bones" && array) return Role::Bones;
                if (parent.key == "slots" && array) return Role::Slots;
                if (parent.key == "skins") return Role::Skins;
                if (parent.key == "animations" && !array) return Role::Animations;
                return Role::Other;
            case Role::Skins:
                if (array) return Role::Other;
                // The array form has one level more: its entries hold the slots under
                // "attachments", while in the object form the value under a skin's name is already
                // the slot map.
                return parent.array ? Role::SkinEntry : Role::SkinSlots;
            case Role::SkinEntry: return parent.key == "attachments" && !array ? Role::SkinSlots : Role::Other;
            case Role::SkinSlots: return array ? Role::Other : Role::SkinSlot;
            case Role::Animations: return array ? Role::Other : Role::Animation;
            case Role::Animation:
                return (parent.key == "bones" || parent.key == "slots") && !array ? Role::AnimationTargets
                                                                                   : Role::Other;
            case Role::AnimationTargets: return array ? Role::Other : Role::Timelines;
            case Role::Timelines: return array ? Role::Keys : Role::Other;
            default: return Role::Other;
        }
    }

    // A value starts in the innermost container followed.
    bool element() {
        // Only direct elements of a followed array count; the values inside a bone object arrive
        // while _skipped is above 0.
        if (_skipped > 0 || _frames.empty() || !_frames.back().array) return true;
        switch (_frames.back().role) {
            case Role::Bones: return count(&_bones, SkeletonData::kMaxBones, "bones");
            case Role::Slots: return count(&_slots, SkeletonData::kMaxSlots, "slots");
            case Role::Keys: return count(&_keys, SkeletonData::kMaxKeys, "timeline keys");
            default: return true;
        }
    }
    bool enter(bool array) {
        // A container is itself an element of the array around it, so it is counted while the
        // parent's frame is still on top, before its own is pushed.
        if (!element()) return false;
        const Role role = _skipped > 0 ? Role::Other : _frames.empty() ? Role::Root : roleIn(_frames.back(), array);
        if (role == Role::Other) {
            // Until the matching leave() only this depth moves; key() and element() return at
            // once.
            ++_skipped;
            return true;
        }
        _frames.push_back(Frame{role, array, std::string()});
        return true;
    }
    void leave() {
        // Skipped containers lie inside the followed ones, so their depth must run down to 0
        // before a frame is popped.
        if (_skipped > 0) --_skipped;
        else if (!_frames.empty()) _frames.pop_back();
    }
    bool count(size_t* counter, size_t limit, const char* what) {
        // The limit itself is allowed: bone 4096 passes and bone 4097 stops the parse.
        if (++*counter <= limit) return true;
        _reason = std::string(what) + ": more than allowed (" + std::to_string(limit) + ")";
        return false;
    }

    std::vector<Frame> _frames;  // the containers followed, outermost first
    size_t _skipped = 0;         // depth inside a container not followed
    size_t _bones = 0, _slots = 0, _attachments = 0, _animations = 0, _keys = 0;
    std::string _reason;
};

}  // namespace

bool SkeletonJson::parse(rapidjson::Document& document, const std::string& text, std::string* error) {
    if (text.size() > kMaxTextBytes)
        return fail(error, "file of " + std::to_string(text.size()) + " bytes is larger than allowed");
    CountWatch counts;
    rapidjson::ParseResult result;
    if (!JsonText::parse(document, text.data(), text.size(), counts, &result)) {
        // count() sets the reason only when it returns false, so a non-empty one tells a passed
        // limit from a syntax error.
        if (!counts.reason().empty())
            return fail(error, counts.reason() + ", at offset " + std::to_string(result.Offset()));
        return fail(error, std::string("bad JSON at offset ") + std::to_string(result.Offset()) + ": " +
                               rapidjson::GetParseError_En(result.Code()));
    }
    if (!document.IsObject()) return fail(error, "the file is not a JSON object");
    return true;
}

bool SkeletonJson::member(const Value& object, const char* key, rapidjson::Type type, const Value** out,
                          std::string* error) {
    *out = nullptr;
    if (!object.IsObject()) return fail(error, std::string("\"") + key + "\" is looked up in something not an object");
    auto it = object.FindMember(key);
    // Absent is success with *out left null, so callers must test the pointer before using it.
    if (it == object.MemberEnd()) return true;
    // rapidjson has separate types for true and false; asking for either accepts both.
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
    // The bound is tested on the double, before narrowing, so *out gets a finite float or stays
    // untouched; 1e9 itself passes.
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
        // Null has to be caught before readString(), which would refuse it as the wrong kind. It
        // clears the default, whereas an absent key keeps it.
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
    // A missing key and a present empty string both leave text empty; HasMember() parts them, so
    // "" goes on to fail the length test.
    if (text.empty() && !object.HasMember(key)) return true;
    if (text.size() != 8 && text.size() != 6)
        return fail(error, std::string("\"") + key + "\" should be RRGGBBAA, is \"" + text + "\"");
    for (size_t i = 0; i < 4; ++i) {
        // With six digits the fourth pair would start at 6, past the end, so alpha becomes 1.
        if (i * 2 >= text.size()) {
            out[i] = 1.f;
            continue;
        }
        const int hi = hexDigit(text[i * 2]), lo = hexDigit(text[i * 2 + 1]);
        if (hi < 0 || lo < 0) return fail(error, std::string("\"") + key + "\" should be hex digits, is \"" + text + "\"");
        // For "80" this is 8 * 16 + 0 = 128, and 128 / 255 is about 0.502. A bad later pair fails
        // with the earlier channels already written, so out counts only when the result is true.
        out[i] = float(hi * 16 + lo) / 255.f;
    }
    return true;
}

}  // namespace engine
