#pragma once
// The tracks of one skeleton: what each plays, what waits behind it and
// what it is blending away from. Track 1 plays over track 0: a pose is the
// setup pose, then track 0's animation, then track 1's over what it keys.
//
// - set: the animation replaces what the track plays at once (dropping the
//   waiting ones) and blends in from it over the state data's mix time;
// - queue: on an empty track it starts at once; behind a non-looping
//   animation it starts when that one ends, behind a looping one at the end
//   of the loop cycle in progress when it became next in line; the switch
//   blends like a set. The time past the switch point carries over;
// - a non-looping animation that ends with nothing behind it holds its
//   last pose; clearing a track empties it (track 1 cleared shows track 0
//   again).
// An update by 0 seconds changes nothing.

#include <cstddef>
#include <deque>

#include "engine/SkeletonAnimation.h"

namespace engine {

class SkeletonData;
class SkeletonPose;
class SkeletonStateData;

class SkeletonAnimationState {
public:
    static constexpr int kTracks = 2;
    static constexpr size_t kMaxQueued = 1024;  // later queue calls are dropped with a warning

    struct Entry {
        const SkeletonAnimation* animation = nullptr;
        bool loop = false;
        float time = 0.f;  // since it started
        // Where in its animation it stands: looped, or held at the end.
        float animationTime() const;
    };

    void setStateData(const SkeletonStateData* stateData) { _stateData = stateData; }
    void setAnimation(int track, const SkeletonAnimation* animation, bool loop);
    void queueAnimation(int track, const SkeletonAnimation* animation, bool loop);
    void clearTrack(int track);
    void clearTracks();
    void update(float seconds);
    // Poses `pose` (already in the setup pose) by the tracks; the scratch
    // poses hold the two sides of a blend.
    void apply(const SkeletonData& data, SkeletonPose& pose, SkeletonPose& scratchFrom, SkeletonPose& scratchTo) const;

    // The entry a track plays, or null when it is empty.
    const Entry* getCurrent(int track) const;
    size_t getQueuedCount(int track) const;
    // 0..1 while the track blends from its previous animation, else 1.
    float getMixAlpha(int track) const;

private:
    struct Track {
        bool playing = false;
        Entry current;
        bool mixing = false;
        Entry from;
        float mixTime = 0.f, mixDuration = 0.f;
        std::deque<Entry> queue;
        float nextStartsAt = 0.f;  // current.time at which queue.front() takes over
    };
    static bool valid(int track);
    // Makes `next` the track's entry, blending from what played.
    void start(Track& t, const Entry& next, float elapsed);
    static float endOfCycle(const Entry& e);

    Track _tracks[kTracks];
    const SkeletonStateData* _stateData = nullptr;
};

}  // namespace engine
