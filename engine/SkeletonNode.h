#pragma once
// A scene-graph node that shows skeleton data and plays its animations on
// tracks 0 and 1 (engine/SkeletonAnimationState.h has the track rules).
//
// The node holds a reference to its data and state data, so a holder that
// disposes of them while the node lives changes nothing; the data goes with
// the last node. Animation names the data lacks change nothing and are
// logged once per name.
//
// Time: once a frame, in its own update, the node advances by the shared
// skeleton step (engine/SkeletonTimeStep.h) times its time scale, not by
// the frame's duration; a paused node, or one off the stage, stands still.
//
// Drawing: the regions of the slots in slot order, as quads batched by
// texture page and blend. Every slot's colour is multiplied by the node's
// displayed colour and opacity, so tints and fades (also cascading ones
// from a parent) reach the whole skeleton. Without a renderer the tracks
// still run; the pose is worked out only when something reads it.

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/SkeletonAnimationState.h"
#include "engine/SkeletonData.h"
#include "engine/SkeletonPose.h"
#include "engine/SkeletonStateData.h"

namespace engine {

class SkeletonNode : public Node {
public:
    // Null when data is null. Without state data every mix time is 0.
    static SkeletonNode* create(SkeletonData* data, SkeletonStateData* stateData = nullptr);

    SkeletonData* getSkeletonData() const { return _data.get(); }
    // State data over another skeleton data is refused with a warning.
    void setStateData(SkeletonStateData* stateData);
    SkeletonStateData* getStateData() const { return _stateData.get(); }

    void setAnimation(int track, const std::string& name, bool loop);
    void queueAnimation(int track, const std::string& name, bool loop);
    void clearTrack(int track = 0);
    void clearTracks();

    // Negative or non-finite scales count as 0.
    void setTimeScale(float scale);
    float getTimeScale() const { return _timeScale; }

    // What a track plays ("" when empty), how far it is, what waits.
    std::string getCurrentAnimation(int track) const;
    float getTrackTime(int track) const;
    size_t getQueuedCount(int track) const;

    // The pose as it stands now.
    const SkeletonPose& getPose();

    void update(float dt) override;
    void draw(Renderer* renderer, const Mat4& transform) override;

protected:
    SkeletonNode() = default;
    bool initWithData(SkeletonData* data, SkeletonStateData* stateData);

    RefPtr<SkeletonData> _data;
    RefPtr<SkeletonStateData> _stateData;
    SkeletonAnimationState _state;
    float _timeScale = 1.f;
    SkeletonPose _pose, _scratchFrom, _scratchTo;
    bool _poseDirty = true;
    std::vector<Quad> _batch;
};

}  // namespace engine
