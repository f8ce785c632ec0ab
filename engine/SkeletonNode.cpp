/*
 * Ties a skeleton's track state, pose and drawing to the scene graph. update() moves only the
 * tracks' time and marks the pose dirty; getPose() rebuilds it on demand, and draw() turns its
 * slots into quads. The calls that start or clear animations set the same _poseDirty flag, and new
 * code that changes what the tracks show must set it too, or the old pose stays on screen.
 */
#include "engine/SkeletonNode.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/SkeletonTimeStep.h"

namespace engine {

SkeletonNode* SkeletonNode::create(SkeletonData* data, SkeletonStateData* stateData) {
    auto* node = new (std::nothrow) SkeletonNode;
    return finishCreate(node, node && node->initWithData(data, stateData));
}

bool SkeletonNode::initWithData(SkeletonData* data, SkeletonStateData* stateData) {
    if (!data || !Node::init()) return false;
    // Set before setStateData(), which compares the state data with it. State data that does not
    // fit leaves the node created but without mix times.
    _data = data;
    setStateData(stateData);
    scheduleUpdate();
    return true;
}

void SkeletonNode::setStateData(SkeletonStateData* stateData) {
    // Mix times are keyed by the animations' addresses, so those of another data, even an equal
    // one, would match none of this skeleton's animations. On refusal the state data already in
    // use stays.
    if (stateData && stateData->getSkeletonData() != _data.get()) {
        logWarning("skeleton", "state data of " + stateData->getSkeletonData()->getName() +
                                   " does not fit skeleton " + _data->getName());
        return;
    }
    _stateData = stateData;
    _state.setStateData(stateData);
}

void SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    const SkeletonAnimation* animation = _data->findAnimationOrWarn(name);
    // An unknown name leaves before the track is touched, so what plays goes on.
    if (!animation) return;
    _state.setAnimation(track, animation, loop);
    _poseDirty = true;
}

void SkeletonNode::queueAnimation(int track, const std::string& name, bool loop) {
    const SkeletonAnimation* animation = _data->findAnimationOrWarn(name);
    if (!animation) return;
    _state.queueAnimation(track, animation, loop);
    _poseDirty = true;
}

void SkeletonNode::clearTrack(int track) {
    _state.clearTrack(track);
    _poseDirty = true;
}

void SkeletonNode::clearTracks() {
    _state.clearTracks();
    _poseDirty = true;
}

void SkeletonNode::setTimeScale(float scale) { _timeScale = std::isfinite(scale) && scale > 0.f ? scale : 0.f; }

std::string SkeletonNode::getCurrentAnimation(int track) const {
    const SkeletonAnimationState::Entry* e = _state.getCurrent(track);
    return e ? e->animation->name : std::string();
}

float SkeletonNode::getTrackTime(int track) const {
    const SkeletonAnimationState::Entry* e = _state.getCurrent(track);
    return e ? e->time : 0.f;
}

size_t SkeletonNode::getQueuedCount(int track) const { return _state.getQueuedCount(track); }

void SkeletonNode::update(float) {
    const float seconds = getSkeletonTimeStep() * _timeScale;
    // Negated so that NaN stops here too; at scale 0 the tracks stand still and the pose stays
    // cached.
    if (!(seconds > 0.f)) return;
    _state.update(seconds);
    _poseDirty = true;
}

const SkeletonPose& SkeletonNode::getPose() {
    if (_poseDirty) {
        // Starting from the setup each time lets bones and slots that no track moves fall back to
        // it instead of keeping old values. The world transforms come last since they are worked
        // out from the local ones.
        _pose.setToSetup(*_data);
        _state.apply(*_data, _pose, _scratchFrom, _scratchTo);
        _pose.updateWorld(*_data);
        _poseDirty = false;
    }
    return _pose;
}

void SkeletonNode::draw(Renderer* renderer, const Mat4& transform) {
    if (!renderer) return;
    const SkeletonPose& pose = getPose();
    const auto& slots = _data->getSlots();
    const auto& attachments = _data->getAttachments();
    const Color3B tint = _displayedColor;
    const float opacity = float(_displayedOpacity);

    Texture2D* batchTexture = nullptr;
    BlendFunc batchBlend;
    _batch.clear();
    auto flush = [&] {
        if (!_batch.empty()) renderer->drawQuads(batchTexture, _batch.data(), _batch.size(), batchBlend, nullptr);
        _batch.clear();
    };
    for (size_t i = 0; i < slots.size() && i < pose.slots.size(); ++i) {
        const int index = pose.slots[i].attachment;
        if (index < 0 || size_t(index) >= attachments.size()) continue;
        const SkeletonRegionAttachment& a = attachments[size_t(index)];
        const float* sc = pose.slots[i].color;
        const float alpha = sc[3] * a.color[3] * opacity;
        if (alpha < 0.5f) continue;
        const bool premultiplied = a.texture && a.texture->hasPremultipliedAlpha();
        // Premultiplied pages need the vertex colour scaled by the alpha too: with slot alpha 0.5,
        // the other factors at 1 and opacity 255, alpha is 127.5 and rgbScale 0.5, so a white tint
        // gives r = 128 and al = 128.
        const float rgbScale = premultiplied ? alpha / 255.f : 1.f;
        const uint8_t r = uint8_t(std::lround(sc[0] * a.color[0] * float(tint.r) * rgbScale));
        const uint8_t g = uint8_t(std::lround(sc[1] * a.color[1] * float(tint.g) * rgbScale));
        const uint8_t b = uint8_t(std::lround(sc[2] * a.color[2] * float(tint.b) * rgbScale));
        const uint8_t al = uint8_t(std::lround(std::min(255.f, alpha)));
        BlendFunc blend = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
        if (slots[i].additive) blend = premultiplied ? BlendFunc{1, 1} : BlendFunc::ADDITIVE;
        // Only neighbours in slot order share a batch, since regrouping would change what covers
        // what; pages A, A, B, A with one blend take three draws.
        if (a.texture != batchTexture || blend != batchBlend) {
            flush();
            batchTexture = a.texture;
            batchBlend = blend;
        }
        const SkeletonPose::World& w = pose.world[size_t(slots[i].bone)];
        Quad q;
        Vertex* corners[4] = {&q.bl, &q.br, &q.tl, &q.tr};
        for (int c = 0; c < 4; ++c) {
            const float px = a.corners[c * 2], py = a.corners[c * 2 + 1];
            // The bone's world transform leads to skeleton space, then the node's is applied here
            // per corner, so quads of different bones can share one batch.
            const Vec3 p = transform.transformPoint(Vec3(w.a * px + w.b * py + w.x, w.c * px + w.d * py + w.y, 0.f));
            Vertex& v = *corners[c];
            v.x = p.x;
            v.y = p.y;
            v.z = p.z;
            v.r = r;
            v.g = g;
            v.b = b;
            v.a = al;
            v.u = a.uvs[c * 2];
            v.v = a.uvs[c * 2 + 1];
        }
        _batch.push_back(q);
    }
    flush();
}

}  // namespace engine
