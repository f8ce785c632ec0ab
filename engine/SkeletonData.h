#pragma once
// Skeleton data read from a skeleton JSON file: bones, slots, the default
// skin's region attachments and the animations. Loaded once and shared by
// every skeleton node made from it.
//
// What is read:
//   bones       name, parent (listed before its children), length, x, y,
//               rotation, scaleX, scaleY, shearX, shearY
//   slots       name, bone, color, attachment, blend (normal or additive)
//   skins       the default skin, as an array of {name, attachments} or as
//               an object by skin name; its region attachments: name,
//               path, x, y, rotation, scaleX, scaleY, width, height, color
//   animations  bone rotate, translate, scale, shear and slot attachment
//               and color timelines; curves linear, stepped or bezier
// Other attachment kinds, other skins and other animation parts are left
// out with one log line each. The scale multiplies bone x, y and length,
// translations, and region placements and sizes.
//
// A file that cannot be read or makes no sense (bad JSON, a wrong kind of
// value, a missing or later-listed parent, a missing atlas region, more
// of anything than allowed) gives a warning and a placeholder skeleton:
// one bone, one visible box, no animations. The sprite-frame cache's
// strict setting makes that an error and the result null.
//
// Reference-counted: the create functions hand the caller one reference,
// dispose() gives it back; each node holds its own, so the data goes with
// the last of them. Main thread only.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Ref.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonAttachmentLoader.h"
#include "engine/Texture2D.h"

namespace engine {

struct SkeletonBoneData {
    std::string name;
    int parent = -1;
    float length = 0.f, x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f, shearX = 0.f, shearY = 0.f;
};

struct SkeletonSlotData {
    std::string name;
    int bone = 0;
    float color[4] = {1.f, 1.f, 1.f, 1.f};
    int attachment = -1;  // setup attachment, index into the attachments
    bool additive = false;
};

struct SkeletonRegionAttachment {
    std::string name, path;
    int slot = 0;
    float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f, width = 0.f, height = 0.f;
    float color[4] = {1.f, 1.f, 1.f, 1.f};
    Texture2D* texture = nullptr;  // the atlas page's, kept by the atlas
    // Corners in bone space and their texture coordinates, in the order
    // bottom left, bottom right, top left, top right (x, y pairs).
    float corners[8] = {};
    float uvs[8] = {};
};

class SkeletonData : public Ref {
public:
    static constexpr size_t kMaxBones = 4096;
    static constexpr size_t kMaxSlots = 4096;
    static constexpr size_t kMaxAttachments = 65536;
    static constexpr size_t kMaxAnimations = 4096;
    static constexpr size_t kMaxKeys = 1u << 20;  // all timelines of a file together

    // The file through the file utilities; the loader may be null (then
    // any region attachment makes a placeholder).
    static SkeletonData* createWithJsonFile(const std::string& file, SkeletonAttachmentLoader* loader,
                                            float scale = 1.f);
    static SkeletonData* createWithJson(const std::string& text, SkeletonAttachmentLoader* loader, float scale,
                                        const std::string& name);
    // One bone, one slot, one 64 x 64 box standing on the origin.
    static SkeletonData* createPlaceholder(const std::string& name);

    void dispose() { release(); }

    const std::string& getName() const { return _name; }
    bool isPlaceholder() const { return _placeholder; }
    float getScale() const { return _scale; }
    const std::vector<SkeletonBoneData>& getBones() const { return _bones; }
    const std::vector<SkeletonSlotData>& getSlots() const { return _slots; }
    const std::vector<SkeletonRegionAttachment>& getAttachments() const { return _attachments; }
    const std::vector<SkeletonAnimation>& getAnimations() const { return _animations; }

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    // The default skin's attachment of that name on that slot, or -1.
    int findAttachment(int slot, const std::string& name) const;
    const SkeletonAnimation* findAnimation(const std::string& name) const;
    // The animation of that name; null and one warning per name when there
    // is none.
    const SkeletonAnimation* findAnimationOrWarn(const std::string& name) const;

    // Reads the JSON; false with a reason. Used by the create functions.
    bool read(const std::string& text, SkeletonAttachmentLoader* loader, float scale, std::string* error);

private:
    SkeletonData() = default;
    ~SkeletonData() override;
    static SkeletonData* finish(SkeletonData* data, const std::string& name, const std::string& error);
    void makePlaceholder();
    void clear();

    std::string _name;
    bool _placeholder = false;
    float _scale = 1.f;
    std::vector<SkeletonBoneData> _bones;
    std::vector<SkeletonSlotData> _slots;
    std::vector<SkeletonRegionAttachment> _attachments;
    std::map<std::pair<int, std::string>, int> _skin;  // (slot, name) -> attachment
    std::map<std::string, int> _boneIndex, _slotIndex;  // name -> index
    std::vector<SkeletonAnimation> _animations;
    RefPtr<SkeletonAttachmentLoader> _loader;  // keeps the atlas and its pages
    RefPtr<Texture2D> _placeholderTexture;
    mutable std::set<std::string> _warnedAnimations;
};

}  // namespace engine
