/*
 * Turns skeleton JSON into bones, slots, attachments and animations that refer to each other by
 * index. Both JSON entry points run read() and then finish(), where an empty error text means
 * success and anything else gives null in strict mode or a placeholder otherwise. Reader goes
 * through bones, slots, the default skin and then animations, because each step looks up names
 * gathered by the ones before. The name indexes move from Reader into SkeletonData ahead of the
 * animations, which find their targets through the data itself.
 */
#include "engine/SkeletonData.h"

#include <algorithm>
#include <cmath>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SkeletonJson.h"
#include "engine/SpriteFrameCache.h"

namespace engine {

namespace {

const char* const kTag = "skeleton";
using Value = rapidjson::Value;

// Returns false so that a caller can report and leave in one statement; a null error drops the
// message.
bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Reads the file's parts into one SkeletonData; every failure names where
// it was found.
class Reader {
public:
    Reader(SkeletonAttachmentLoader* loader, float scale) : _loader(loader), _scale(scale) {}

    // Serves twice: the SkeletonJson calls put their bare reason here, and failed() then rewrites
    // it with the place in front.
    std::string error;
    std::set<std::string> notes;  // what was left out, told once each
    // Names to indexes, so that lookups cost the same for any count.
    std::map<std::string, int> boneIndex, slotIndex;

    bool fail(const std::string& where, const std::string& why) {
        // The whole text is built before it is assigned, so `why` may refer to `error` itself, as
        // it does when failed() calls this.
        error = where + ": " + why;
        return false;
    }
    // A member read failed: `error` holds the reason.
    bool failed(const std::string& where) { return fail(where, error); }

    // A bone's parent has to come earlier in the list, so a parent's index is smaller than its
    // child's and a single forward pass meets parents first. This also rules out loops and a bone
    // that is its own parent, since a name enters boneIndex after its parent has been looked up.
    bool bones(const Value& root, std::vector<SkeletonBoneData>* out) {
        const Value* list = nullptr;
        if (!SkeletonJson::member(root, "bones", rapidjson::kArrayType, &list, &error)) return failed("bones");
        if (!list || list->Empty()) return fail("bones", "there are none");
        if (list->Size() > SkeletonData::kMaxBones) return fail("bones", "more than allowed");
        out->reserve(list->Size());
        for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
            const Value& b = (*list)[i];
            const std::string where = "bone " + std::to_string(i);
            if (!b.IsObject()) return fail(where, "not an object");
            SkeletonBoneData bone;
            std::string parent, inherit;
            if (!SkeletonJson::readString(b, "name", &bone.name, &error) ||
                !SkeletonJson::readString(b, "parent", &parent, &error) ||
                !SkeletonJson::readFloat(b, "length", &bone.length, &error) ||
                !SkeletonJson::readFloat(b, "x", &bone.x, &error) || !SkeletonJson::readFloat(b, "y", &bone.y, &error) ||
                !SkeletonJson::readFloat(b, "rotation", &bone.rotation, &error) ||
                !SkeletonJson::readFloat(b, "scaleX", &bone.scaleX, &error) ||
                !SkeletonJson::readFloat(b, "scaleY", &bone.scaleY, &error) ||
                !SkeletonJson::readFloat(b, "shearX", &bone.shearX, &error) ||
                !SkeletonJson::readFloat(b, "shearY", &bone.shearY, &error) ||
                !SkeletonJson::readString(b, "transform", &inherit, &error))
                return failed(where);
            if (bone.name.empty()) return fail(where, "no name");
            if (boneIndex.count(bone.name)) return fail(where, "\"" + bone.name + "\" is named twice");
            // Tests for the member, not for an empty text: a bone without "parent" keeps the
            // default parent value, while an empty parent name is an error because no bone can
            // have one.
            if (b.HasMember("parent")) {
                auto p = boneIndex.find(parent);
                if (p == boneIndex.end())
                    return fail(where, "parent \"" + parent + "\" is missing or not listed before it");
                bone.parent = p->second;
            }
            if (!inherit.empty() && inherit != "normal") notes.insert("bone transform modes other than normal");
            // Lengths and positions take the load scale; angles, shear and scale factors do not
            // depend on size. At scale 0.5, an x of 100 becomes 50 and a rotation of 90 stays 90.
            bone.length *= _scale;
            bone.x *= _scale;
            bone.y *= _scale;
            // Taken before the push, so the size is the position the bone is about to get.
            boneIndex[bone.name] = int(out->size());
            out->push_back(bone);
        }
        return true;
    }

    // Attachment names are handed back in setupNames, one for each slot and in the same order,
    // because they cannot become indexes until the skin has been read. An empty name keeps its
    // place in that list.
    bool slots(const Value& root, std::vector<SkeletonSlotData>* out, std::vector<std::string>* setupNames) {
        const Value* list = nullptr;
        if (!SkeletonJson::member(root, "slots", rapidjson::kArrayType, &list, &error)) return failed("slots");
        // A skeleton may do without slots; any slot named later by the skin or an animation then
        // fails its lookup.
        if (!list) return true;
        if (list->Size() > SkeletonData::kMaxSlots) return fail("slots", "more than allowed");
        for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
            const Value& s = (*list)[i];
            const std::string where = "slot " + std::to_string(i);
            if (!s.IsObject()) return fail(where, "not an object");
            SkeletonSlotData slot;
            std::string bone, attachment, blend;
            if (!SkeletonJson::readString(s, "name", &slot.name, &error) ||
                !SkeletonJson::readString(s, "bone", &bone, &error) ||
                !SkeletonJson::readColor(s, "color", slot.color, &error) ||
                !SkeletonJson::readString(s, "attachment", &attachment, &error) ||
                !SkeletonJson::readString(s, "blend", &blend, &error))
                return failed(where);
            if (slot.name.empty()) return fail(where, "no name");
            if (slotIndex.count(slot.name)) return fail(where, "\"" + slot.name + "\" is named twice");
            auto b = boneIndex.find(bone);
            if (b == boneIndex.end()) return fail(where, "bone \"" + bone + "\" is missing");
            slot.bone = b->second;
            // Other modes do not fail the load: the slot keeps its default blending and a note
            // records what was ignored.
            if (blend == "additive") slot.additive = true;
            else if (!blend.empty() && blend != "normal") notes.insert("blend modes other than normal and additive");
            slotIndex[slot.name] = int(out->size());
            out->push_back(slot);
            setupNames->push_back(attachment);
        }
        return true;
    }

    // The default skin's attachments object, or null when there is none.
    bool defaultSkin(const Value& root, const Value** out) {
        *out = nullptr;
        // Accepts two layouts and reduces both to the same result, an object from slot names to
        // their attachments. The pointer leads into the parsed document, so it is usable only
        // while that document lives. Should "default" occur more than once, the last one is taken.
        auto it = root.FindMember("skins");
        if (it == root.MemberEnd()) return true;
        const Value& skins = it->value;
        // Here the skins are members keyed by skin name, and the value of "default" is already the
        // attachments object.
        if (skins.IsObject()) {
            for (auto m = skins.MemberBegin(); m != skins.MemberEnd(); ++m) {
                if (std::string(m->name.GetString(), m->name.GetStringLength()) != "default") {
                    notes.insert("skins other than the default one");
                    continue;
                }
                if (!m->value.IsObject()) return fail("skin default", "not an object");
                *out = &m->value;
            }
            return true;
        }
        // Here each skin is an element with a "name" and its attachments one level down under
        // "attachments".
        if (!skins.IsArray()) return fail("skins", "neither an array nor an object");
        for (rapidjson::SizeType i = 0; i < skins.Size(); ++i) {
            const Value& skin = skins[i];
            std::string name;
            if (!skin.IsObject()) return fail("skin " + std::to_string(i), "not an object");
            if (!SkeletonJson::readString(skin, "name", &name, &error)) return failed("skin " + std::to_string(i));
            if (name != "default") {
                notes.insert("skins other than the default one");
                continue;
            }
            const Value* attachments = nullptr;
            if (!SkeletonJson::member(skin, "attachments", rapidjson::kObjectType, &attachments, &error))
                return failed("skin default");
            *out = attachments;
        }
        return true;
    }

    // Fills the list and an index from slot and key to position in it. The key is the name that
    // slots and attachment timelines use, which may differ from the name of the picture. An
    // unknown slot fails the load, while an attachment of another type is noted and skipped.
    bool attachments(const Value& skin, std::vector<SkeletonRegionAttachment>* out,
                     std::map<std::pair<int, std::string>, int>* index) {
        for (auto s = skin.MemberBegin(); s != skin.MemberEnd(); ++s) {
            const std::string slotName(s->name.GetString(), s->name.GetStringLength());
            const std::string where = "skin slot \"" + slotName + "\"";
            auto found = slotIndex.find(slotName);
            if (found == slotIndex.end()) return fail(where, "no such slot");
            const int slot = found->second;
            if (!s->value.IsObject()) return fail(where, "not an object");
            for (auto a = s->value.MemberBegin(); a != s->value.MemberEnd(); ++a) {
                const std::string key(a->name.GetString(), a->name.GetStringLength());
                const std::string at = where + " attachment \"" + key + "\"";
                const Value& v = a->value;
                if (!v.IsObject()) return fail(at, "not an object");
                std::string type = "region";
                if (!SkeletonJson::readString(v, "type", &type, &error)) return failed(at);
                if (type != "region") {
                    notes.insert("attachments of type \"" + type + "\"");
                    continue;
                }
                // Checked before the entry is read, so the list can reach the limit but not pass
                // it.
                if (out->size() >= SkeletonData::kMaxAttachments) return fail(at, "more attachments than allowed");
                SkeletonRegionAttachment r;
                r.slot = slot;
                r.name = key;
                if (!SkeletonJson::readString(v, "name", &r.name, &error)) return failed(at);
                // Each name falls back on the one before: key, then name, then path. A key "head"
                // with name "head-big" and no path looks for the region "head-big", yet is still
                // found under "head".
                r.path = r.name;
                if (!SkeletonJson::readString(v, "path", &r.path, &error) ||
                    !SkeletonJson::readFloat(v, "x", &r.x, &error) || !SkeletonJson::readFloat(v, "y", &r.y, &error) ||
                    !SkeletonJson::readFloat(v, "rotation", &r.rotation, &error) ||
                    !SkeletonJson::readFloat(v, "scaleX", &r.scaleX, &error) ||
                    !SkeletonJson::readFloat(v, "scaleY", &r.scaleY, &error) ||
                    !SkeletonJson::readFloat(v, "width", &r.width, &error) ||
                    !SkeletonJson::readFloat(v, "height", &r.height, &error) ||
                    !SkeletonJson::readColor(v, "color", r.color, &error))
                    return failed(at);
                // Must come before loadRegion(), which computes the corners from these values;
                // scaling afterwards would leave the corners at the old size.
                r.x *= _scale;
                r.y *= _scale;
                r.width *= _scale;
                r.height *= _scale;
                // The loader is asked for only once a region attachment turns up, so a skeleton
                // without such attachments can load with a null one.
                if (!_loader) return fail(at, "no attachment loader to find its picture");
                if (!_loader->loadRegion(&r, &error)) return failed(at);
                (*index)[{slot, key}] = int(out->size());
                out->push_back(r);
            }
        }
        return true;
    }

    // Handles a name, an array of four numbers, or a number with its companions "c2" to "c4"
    // beside it in the key. A key without "curve" leaves the curve at its default.
    bool curve(const Value& key, SkeletonCurve* out, const std::string& where) {
        auto it = key.FindMember("curve");
        if (it == key.MemberEnd()) return true;
        const Value& c = it->value;
        if (c.IsString()) {
            const std::string kind(c.GetString(), c.GetStringLength());
            if (kind == "stepped") out->kind = SkeletonCurve::Kind::Stepped;
            else if (kind == "linear") out->kind = SkeletonCurve::Kind::Linear;
            else return fail(where, "unknown curve \"" + kind + "\"");
            return true;
        }
        float p[4] = {0.f, 0.f, 1.f, 1.f};
        if (c.IsArray()) {
            if (c.Size() != 4) return fail(where, "a bezier curve needs four numbers");
            for (rapidjson::SizeType i = 0; i < 4; ++i) {
                if (!c[i].IsNumber() || !std::isfinite(c[i].GetDouble()) || std::fabs(c[i].GetDouble()) > 1e6)
                    return fail(where, "a bezier curve needs four numbers");
                p[i] = float(c[i].GetDouble());
            }
        } else if (c.IsNumber()) {
            p[0] = float(c.GetDouble());
            // When the first number itself is not finite no read has run, so `error` may be empty;
            // that is what the general text below covers.
            if (!std::isfinite(c.GetDouble()) || !SkeletonJson::readFloat(key, "c2", &p[1], &error) ||
                !SkeletonJson::readFloat(key, "c3", &p[2], &error) || !SkeletonJson::readFloat(key, "c4", &p[3], &error))
                return fail(where, error.empty() ? "bad curve" : error);
        } else {
            return fail(where, "the curve is neither a name nor numbers");
        }
        out->kind = SkeletonCurve::Kind::Bezier;
        // Both x values are held to 0..1, which keeps time from running backwards along the curve:
        // 1.2 becomes 1. The y values stay free, so a curve may overshoot its end values.
        out->cx1 = std::min(1.f, std::max(0.f, p[0]));
        out->cy1 = p[1];
        out->cx2 = std::min(1.f, std::max(0.f, p[2]));
        out->cy2 = p[3];
        return true;
    }

    // Reads the keys of one timeline; `values` reads one key's numbers.
    template <class ReadKey>
    bool keys(const Value& list, SkeletonTimeline* t, const std::string& where, ReadKey readKey) {
        // Appends to times, curves and values together, one entry of each of the first two per
        // key, so that key i has its numbers at i times the stride. On failure the timeline may be
        // half filled, and callers drop it.
        if (!list.IsArray()) return fail(where, "not an array of keys");
        // The limit covers all timelines of the skeleton together. Since _keys never exceeds it,
        // the subtraction cannot wrap, and comparing with what remains avoids a sum that could
        // overflow. With 10 keys left, a list of 11 is refused.
        if (list.Size() > SkeletonData::kMaxKeys - _keys) return fail(where, "more keys than allowed");
        _keys += list.Size();
        const size_t n = SkeletonTimeline::stride(t->kind);
        for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
            const Value& key = list[i];
            const std::string at = where + " key " + std::to_string(i);
            if (!key.IsObject()) return fail(at, "not an object");
            float time = 0.f;
            if (!SkeletonJson::readFloat(key, "time", &time, &error)) return failed(at);
            // Equal times are accepted, which allows a jump at one instant: 0, 0.5, 0.5, 1 passes,
            // while 0.5 followed by 0.4 fails.
            if (time < 0.f || (!t->times.empty() && time < t->times.back())) return fail(at, "time goes backwards");
            SkeletonCurve c;
            if (!curve(key, &c, at)) return false;
            const size_t first = t->values.size();
            // The room is made before the pointer into it is taken. A later key may move the
            // storage, so readKey must not keep that pointer.
            t->values.resize(first + n);
            if (!readKey(key, t->values.data() + first, at)) return false;
            t->times.push_back(time);
            t->curves.push_back(c);
        }
        return true;
    }

    // Needs `data` to hold its bones, slots, skin and name indexes already, as timelines resolve
    // their targets against it. Parts other than bones and slots are noted and skipped.
    bool animation(const SkeletonData& data, const std::string& name, const Value& v, SkeletonAnimation* out) {
        const std::string where = "animation \"" + name + "\"";
        if (!v.IsObject()) return fail(where, "not an object");
        out->name = name;
        for (auto part = v.MemberBegin(); part != v.MemberEnd(); ++part) {
            const std::string kind(part->name.GetString(), part->name.GetStringLength());
            if (kind == "bones") {
                if (!boneTimelines(data, part->value, where, out)) return false;
            } else if (kind == "slots") {
                if (!slotTimelines(data, part->value, where, out)) return false;
            } else {
                notes.insert("animation parts \"" + kind + "\"");
            }
        }
        // Times never decrease within a timeline, so its last key is its latest. Timelines ending
        // at 0.5 and 1.2 give a duration of 1.2.
        for (const SkeletonTimeline& t : out->timelines)
            if (!t.times.empty()) out->duration = std::max(out->duration, t.times.back());
        return true;
    }

    // One timeline is built per bone and type, and one key reader serves all four types with the
    // fallback and factor chosen for each. Unknown types are skipped before their keys are read,
    // so they do not count against the key limit.
    bool boneTimelines(const SkeletonData& data, const Value& bones, const std::string& where,
                       SkeletonAnimation* out) {
        if (!bones.IsObject()) return fail(where, "\"bones\" is not an object");
        for (auto b = bones.MemberBegin(); b != bones.MemberEnd(); ++b) {
            const std::string boneName(b->name.GetString(), b->name.GetStringLength());
            const std::string at = where + " bone \"" + boneName + "\"";
            const int bone = data.findBone(boneName);
            if (bone < 0) return fail(at, "no such bone");
            if (!b->value.IsObject()) return fail(at, "not an object");
            for (auto tl = b->value.MemberBegin(); tl != b->value.MemberEnd(); ++tl) {
                const std::string type(tl->name.GetString(), tl->name.GetStringLength());
                SkeletonTimeline t;
                t.target = bone;
                // The fallback is what an omitted axis means, and the factor applies the load
                // scale to distances. A scale key with just x = 2 gives (2, 1), and a translate
                // key with x = 10 at load scale 0.5 gives (5, 0).
                float fallback = 0.f, factor = 1.f;
                if (type == "rotate") {
                    t.kind = SkeletonTimeline::Kind::Rotate;
                } else if (type == "translate") {
                    t.kind = SkeletonTimeline::Kind::Translate;
                    factor = _scale;
                } else if (type == "scale") {
                    t.kind = SkeletonTimeline::Kind::Scale;
                    fallback = 1.f;
                } else if (type == "shear") {
                    t.kind = SkeletonTimeline::Kind::Shear;
                } else {
                    notes.insert("bone timelines \"" + type + "\"");
                    continue;
                }
                const bool rotate = t.kind == SkeletonTimeline::Kind::Rotate;
                auto readKey = [&](const Value& key, float* values, const std::string& keyAt) {
                    if (rotate) {
                        values[0] = 0.f;
                        // Both spellings of the angle go into the same place; if a key has both,
                        // "value" is read last and wins.
                        if (!SkeletonJson::readFloat(key, "angle", &values[0], &error) ||
                            !SkeletonJson::readFloat(key, "value", &values[0], &error))
                            return failed(keyAt);
                        return true;
                    }
                    values[0] = values[1] = fallback;
                    if (!SkeletonJson::readFloat(key, "x", &values[0], &error) ||
                        !SkeletonJson::readFloat(key, "y", &values[1], &error))
                        return failed(keyAt);
                    values[0] *= factor;
                    values[1] *= factor;
                    return true;
                };
                if (!keys(tl->value, &t, at + " " + type, readKey)) return false;
                // Timelines without keys are dropped, so the ones in an animation have at least
                // one key and a last time to ask for.
                if (!t.times.empty()) out->timelines.push_back(std::move(t));
            }
        }
        return true;
    }

    // Colour keys put four numbers into the values, while attachment keys put one index into the
    // timeline's own attachments list. Both pass through keys(), so time order and the key limit
    // are checked alike.
    bool slotTimelines(const SkeletonData& data, const Value& slots, const std::string& where,
                       SkeletonAnimation* out) {
        if (!slots.IsObject()) return fail(where, "\"slots\" is not an object");
        for (auto s = slots.MemberBegin(); s != slots.MemberEnd(); ++s) {
            const std::string slotName(s->name.GetString(), s->name.GetStringLength());
            const std::string at = where + " slot \"" + slotName + "\"";
            const int slot = data.findSlot(slotName);
            if (slot < 0) return fail(at, "no such slot");
            if (!s->value.IsObject()) return fail(at, "not an object");
            for (auto tl = s->value.MemberBegin(); tl != s->value.MemberEnd(); ++tl) {
                const std::string type(tl->name.GetString(), tl->name.GetStringLength());
                SkeletonTimeline t;
                t.target = slot;
                if (type == "color") {
                    t.kind = SkeletonTimeline::Kind::Color;
                    auto readKey = [&](const Value& key, float* values, const std::string& keyAt) {
                        // A key without a colour means full white and opaque.
                        for (int c = 0; c < 4; ++c) values[c] = 1.f;
                        // failed() returns false, so the expression is true after a good read and
                        // otherwise adds the place to the reason.
                        return SkeletonJson::readColor(key, "color", values, &error) || failed(keyAt);
                    };
                    if (!keys(tl->value, &t, at + " color", readKey)) return false;
                } else if (type == "attachment") {
                    t.kind = SkeletonTimeline::Kind::Attachment;
                    // Leaves the number pointer alone and appends to t.attachments instead, in
                    // step with the times that keys() appends. The timeline is captured by
                    // reference, so it must not be moved away until keys() has returned.
                    auto readKey = [&](const Value& key, float*, const std::string& keyAt) {
                        std::string name;
                        bool none = false;
                        if (!SkeletonJson::readStringOrNull(key, "name", &name, &none, &error)) return failed(keyAt);
                        // -1 stands for showing nothing. A null or empty name gives it on purpose,
                        // and a name the default skin lacks ends up the same way without failing
                        // the load.
                        t.attachments.push_back(none || name.empty() ? -1 : data.findAttachment(slot, name));
                        return true;
                    };
                    if (!keys(tl->value, &t, at + " attachment", readKey)) return false;
                } else {
                    notes.insert("slot timelines \"" + type + "\"");
                    continue;
                }
                if (!t.times.empty()) out->timelines.push_back(std::move(t));
            }
        }
        return true;
    }

private:
    SkeletonAttachmentLoader* _loader;
    float _scale;
    // Keys accepted so far over all animations; one Reader serves one skeleton, so it is not reset
    // in between.
    size_t _keys = 0;
};

}  // namespace

SkeletonData::~SkeletonData() = default;

// Null comes back when memory runs out or when strict mode refuses the data. A bad file otherwise
// still gives an object, filled with the placeholder.
SkeletonData* SkeletonData::createWithJsonFile(const std::string& file, SkeletonAttachmentLoader* loader,
                                               float scale) {
    auto* data = new (std::nothrow) SkeletonData;
    if (!data) return nullptr;
    std::string error;
    const std::string text = FileUtils::getInstance()->getStringFromFile(file);
    // A file that exists but is empty is treated the same as one that cannot be read.
    if (text.empty()) error = "cannot read the file";
    else data->read(text, loader, scale, &error);
    return finish(data, file, error);
}

// The name does not lead to a file; it labels the skeleton in log messages.
SkeletonData* SkeletonData::createWithJson(const std::string& text, SkeletonAttachmentLoader* loader, float scale,
                                           const std::string& name) {
    auto* data = new (std::nothrow) SkeletonData;
    if (!data) return nullptr;
    std::string error;
    data->read(text, loader, scale, &error);
    return finish(data, name, error);
}

// Makes the placeholder directly, without the warning that a failed load logs.
SkeletonData* SkeletonData::createPlaceholder(const std::string& name) {
    auto* data = new (std::nothrow) SkeletonData;
    if (!data) return nullptr;
    data->_name = name;
    data->makePlaceholder();
    return data;
}

// Takes over the new object and settles what the caller gets. Success is judged by the error text
// alone, so a failing path has to leave a message.
SkeletonData* SkeletonData::finish(SkeletonData* data, const std::string& name, const std::string& error) {
    data->_name = name;
    if (error.empty()) return data;
    if (SpriteFrameCache::getInstance()->isStrict()) {
        logError(kTag, "skeleton " + name + ": " + error);
        // Gives up the object made by the caller of this function, which must not touch it
        // afterwards.
        data->release();
        return nullptr;
    }
    logWarning(kTag, "skeleton " + name + ": " + error + "; a placeholder stands in");
    data->makePlaceholder();
    return data;
}

// Empties what read() and makePlaceholder() build. The name, loader, scale, placeholder mark and
// placeholder texture are left as they are.
void SkeletonData::clear() {
    _bones.clear();
    _slots.clear();
    _attachments.clear();
    _skin.clear();
    _boneIndex.clear();
    _slotIndex.clear();
    _animations.clear();
}

// Replaces the contents with those of the text. On failure the lists and indexes end up empty and
// the reason is in `error`, though the loader and scale that were passed in stay set.
bool SkeletonData::read(const std::string& text, SkeletonAttachmentLoader* loader, float scale, std::string* error) {
    clear();
    // Attachments hold plain texture pointers taken from the loader's atlas, so keeping the loader
    // keeps those textures alive.
    _loader = loader;
    _scale = scale;
    // Rejects infinities and values that are not numbers as well as zero and negatives, since the
    // factor multiplies every distance; 1000 itself passes.
    if (!std::isfinite(scale) || scale <= 0.f || scale > 1000.f)
        return fail(error, "scale " + std::to_string(scale) + " is not a size factor");
    rapidjson::Document doc;
    if (!SkeletonJson::parse(doc, text, error)) return false;
    Reader reader(loader, scale);
    std::vector<std::string> setupNames;
    const Value* skin = nullptr;
    // Evaluation stops at the first failure, and the order matters: slots look up bones, and
    // attachments look up slots. Without a default skin the attachments step is passed over.
    bool ok = reader.bones(doc, &_bones) && reader.slots(doc, &_slots, &setupNames) &&
              reader.defaultSkin(doc, &skin) && (!skin || reader.attachments(*skin, &_attachments, &_skin));
    if (ok) {
        // Has to happen before the animations are read, because they call findBone() and
        // findSlot() on this object. The reader's own maps are not used after this.
        _boneIndex = std::move(reader.boneIndex);
        _slotIndex = std::move(reader.slotIndex);
        for (size_t i = 0; i < _slots.size(); ++i) {
            if (setupNames[i].empty()) continue;
            // The skin is complete now, so the setup name can become an index. A miss leaves -1
            // and a warning, and loading goes on.
            _slots[i].attachment = findAttachment(int(i), setupNames[i]);
            if (_slots[i].attachment < 0)
                logWarning(kTag, "skeleton: slot \"" + _slots[i].name + "\" shows \"" + setupNames[i] +
                                     "\", which the default skin lacks");
        }
        auto it = doc.FindMember("animations");
        if (it != doc.MemberEnd()) {
            if (!it->value.IsObject()) {
                ok = reader.fail("animations", "not an object");
            } else if (it->value.MemberCount() > kMaxAnimations) {
                ok = reader.fail("animations", "more than allowed");
            } else {
                for (auto a = it->value.MemberBegin(); ok && a != it->value.MemberEnd(); ++a) {
                    // Built apart and added once it has been read in full, so a failed animation
                    // does not enter the list.
                    SkeletonAnimation animation;
                    const std::string name(a->name.GetString(), a->name.GetStringLength());
                    ok = reader.animation(*this, name, a->value, &animation);
                    if (ok) _animations.push_back(std::move(animation));
                }
            }
        }
    }
    if (!ok) {
        // Drops the bones, slots and attachments read before the failure, so no half-built
        // skeleton remains.
        clear();
        return fail(error, reader.error);
    }
    // Reached on success alone; the set has already merged repeats, so fifty mesh attachments give
    // one line.
    for (const std::string& note : reader.notes) log(kTag, "skeleton: left out " + note);
    return true;
}

// Builds the smallest skeleton that shows something: one bone, one slot and one attachment, tied
// together through index 0. It has no animations, so any lookup of one finds nothing.
void SkeletonData::makePlaceholder() {
    clear();
    _placeholder = true;
    // A magenta and black checker, like the sprite placeholders.
    std::vector<uint8_t> px;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Splits the 8 by 8 picture into four squares of 4 pixels. Pixel (5, 2) gives 1 + 0 =
            // 1 and is black; (5, 6) gives 1 + 1 = 2 and is magenta.
            const bool magenta = ((x / 4) + (y / 4)) % 2 == 0;
            px.insert(px.end(), {uint8_t(magenta ? 255 : 0), 0, uint8_t(magenta ? 255 : 0), 255});
        }
    _placeholderTexture = Texture2D::createWithData(px, 8, 8, PixelFormat::RGBA8888, false, "skeleton placeholder");

    SkeletonBoneData root;
    root.name = "root";
    _bones.push_back(root);
    _boneIndex[root.name] = 0;
    SkeletonSlotData slot;
    slot.name = "placeholder";
    slot.attachment = 0;
    _slots.push_back(slot);
    _slotIndex[slot.name] = 0;
    SkeletonRegionAttachment box;
    box.name = box.path = "placeholder";
    box.width = box.height = 64.f;
    // A plain pointer; _placeholderTexture is what keeps the texture alive.
    box.texture = _placeholderTexture.get();
    // The box is centred sideways and stands on the origin, 64 units high. The corners run bottom
    // left, bottom right, top left, top right, as loadRegion() orders them, and the coordinates
    // below have v = 1 at the bottom.
    const float corners[8] = {-32.f, 0.f, 32.f, 0.f, -32.f, 64.f, 32.f, 64.f};
    const float uvs[8] = {0.f, 1.f, 1.f, 1.f, 0.f, 0.f, 1.f, 0.f};
    std::copy(corners, corners + 8, box.corners);
    std::copy(uvs, uvs + 8, box.uvs);
    _attachments.push_back(box);
    // Lets findAttachment(0, "placeholder") find the box just as it would one from a skin.
    _skin[{0, "placeholder"}] = 0;
}

int SkeletonData::findBone(const std::string& name) const {
    auto it = _boneIndex.find(name);
    return it == _boneIndex.end() ? -1 : it->second;
}

int SkeletonData::findSlot(const std::string& name) const {
    auto it = _slotIndex.find(name);
    return it == _slotIndex.end() ? -1 : it->second;
}

// Looks up the pair of slot and skin key, so the same name under two slots can mean two
// attachments. -1 means there is none.
int SkeletonData::findAttachment(int slot, const std::string& name) const {
    auto it = _skin.find({slot, name});
    return it == _skin.end() ? -1 : it->second;
}

// Searches in file order, so the first of two animations with one name is returned. The pointer
// leads into _animations and is no longer valid once that list is cleared or grows.
const SkeletonAnimation* SkeletonData::findAnimation(const std::string& name) const {
    for (const SkeletonAnimation& a : _animations)
        if (a.name == name) return &a;
    return nullptr;
}

const SkeletonAnimation* SkeletonData::findAnimationOrWarn(const std::string& name) const {
    const SkeletonAnimation* a = findAnimation(name);
    // insert() reports true the first time a name is added, so a missing animation asked for again
    // and again is logged once.
    if (!a && _warnedAnimations.insert(name).second)
        logWarning(kTag, "skeleton " + _name + " has no animation \"" + name + "\"");
    return a;
}

}  // namespace engine
