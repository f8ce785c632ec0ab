/*
 * Keeps time for a skeleton's tracks and turns them into a pose. setAnimation and queueAnimation
 * fill a track, update advances its clocks and hands over to waiting entries, and apply reads the
 * result without changing the tracks. Every change of animation goes through start, which also
 * sets up the blend. Animations and state data are held as plain pointers, so they must outlive
 * their use here.
 */
#include "engine/SkeletonAnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/SkeletonData.h"
#include "engine/SkeletonPose.h"
#include "engine/SkeletonStateData.h"

namespace engine {

float SkeletonAnimationState::Entry::animationTime() const {
    const float duration = animation ? animation->duration : 0.f;
    if (duration <= 0.f) return 0.f;
    // For a duration of 2 and a time of 5, a loop stands at 1 and a non-looping entry stays at 2.
    return loop ? std::fmod(time, duration) : std::min(time, duration);
}

bool SkeletonAnimationState::valid(int track) {
    if (track >= 0 && track < kTracks) return true;
    logWarning("skeleton", "there is no track " + std::to_string(track));
    return false;
}

float SkeletonAnimationState::endOfCycle(const Entry& e) {
    const float duration = e.animation ? e.animation->duration : 0.f;
    if (!e.loop) return duration;
    // A loop without length has no cycle to finish, so its end is now and the next update
    // switches.
    if (duration <= 0.f) return e.time;
    // The end is counted on the entry's running time, not within the cycle: duration 2 at time 5
    // gives (2 + 1) * 2 = 6.
    return (std::floor(e.time / duration) + 1.f) * duration;
}

void SkeletonAnimationState::start(Track& t, const Entry& next, float elapsed) {
    if (t.playing) {
        // The outgoing entry must be saved, and its mix time looked up, before current is
        // overwritten. A blend still running is cut short: only the entry that was current is
        // blended from.
        t.from = t.current;
        t.mixDuration = _stateData ? _stateData->getMix(t.current.animation, next.animation) : 0.f;
        t.mixing = t.mixDuration > 0.f;
        t.mixTime = elapsed;
        // A late switch may already have used up the blend: with a mix of 0.2 and 0.25 elapsed,
        // none is shown.
        if (t.mixing && t.mixTime >= t.mixDuration) t.mixing = false;
    } else {
        t.mixing = false;
    }
    t.current = next;
    t.current.time = elapsed;
    t.playing = true;
}

void SkeletonAnimationState::setAnimation(int track, const SkeletonAnimation* animation, bool loop) {
    if (!animation || !valid(track)) return;
    Track& t = _tracks[track];
    t.queue.clear();
    start(t, Entry{animation, loop, 0.f}, 0.f);
}

void SkeletonAnimationState::queueAnimation(int track, const SkeletonAnimation* animation, bool loop) {
    if (!animation || !valid(track)) return;
    Track& t = _tracks[track];
    if (!t.playing) {
        start(t, Entry{animation, loop, 0.f}, 0.f);
        return;
    }
    if (t.queue.size() >= kMaxQueued) {
        logWarning("skeleton", "track " + std::to_string(track) + " has too many animations waiting; \"" +
                                   animation->name + "\" is dropped");
        return;
    }
    t.queue.push_back(Entry{animation, loop, 0.f});
    // Only the front entry has a start time; those behind it get theirs in update, once the entry
    // before them plays.
    if (t.queue.size() == 1) t.nextStartsAt = endOfCycle(t.current);
}

void SkeletonAnimationState::clearTrack(int track) {
    if (!valid(track)) return;
    _tracks[track] = Track();
}

void SkeletonAnimationState::clearTracks() {
    for (Track& t : _tracks) t = Track();
}

void SkeletonAnimationState::update(float seconds) {
    // The negated comparison also turns away NaN, which would otherwise stay in the clocks.
    if (!(seconds > 0.f) || !std::isfinite(seconds)) return;
    for (Track& t : _tracks) {
        if (!t.playing) continue;
        float before = t.current.time;
        t.current.time += seconds;
        if (t.mixing) {
            t.from.time += seconds;
            t.mixTime += seconds;
            if (t.mixTime >= t.mixDuration) t.mixing = false;
        }
        // Each pass takes one waiting entry, so this ends.
        while (!t.queue.empty() && t.current.time >= t.nextStartsAt) {
            // Usually the overshoot: a switch due at 1 with the clock at 1.05 gives 0.05. If the
            // animation ended long before the entry was queued, only this update counts: due at 1,
            // clock going from 3 to 3.1, gives 0.1 and not 2.1.
            const float elapsed = t.current.time - std::max(t.nextStartsAt, before);
            const Entry next = t.queue.front();
            t.queue.pop_front();
            start(t, next, elapsed);
            // The new entry began inside this update, so its time so far may count towards the
            // next switch.
            before = 0.f;
            if (!t.queue.empty()) t.nextStartsAt = endOfCycle(t.current);
        }
    }
}

void SkeletonAnimationState::apply(const SkeletonData& data, SkeletonPose& pose, SkeletonPose& scratchFrom,
                                   SkeletonPose& scratchTo) const {
    for (const Track& t : _tracks) {
        if (!t.playing) continue;
        if (t.mixing) {
            // Both sides start from the pose the lower tracks left, so what neither animation keys
            // is equal on both.
            scratchFrom = pose;
            t.from.animation->apply(data, scratchFrom, t.from.animationTime());
            scratchTo = pose;
            t.current.animation->apply(data, scratchTo, t.current.animationTime());
            pose.mix(scratchFrom, scratchTo, std::min(1.f, t.mixTime / t.mixDuration));
        } else {
            t.current.animation->apply(data, pose, t.current.animationTime());
        }
    }
}

const SkeletonAnimationState::Entry* SkeletonAnimationState::getCurrent(int track) const {
    if (track < 0 || track >= kTracks || !_tracks[track].playing) return nullptr;
    // Points into the track itself, so later updates and switches show through it.
    return &_tracks[track].current;
}

size_t SkeletonAnimationState::getQueuedCount(int track) const {
    return track >= 0 && track < kTracks ? _tracks[track].queue.size() : 0;
}

float SkeletonAnimationState::getMixAlpha(int track) const {
    if (track < 0 || track >= kTracks || !_tracks[track].mixing) return 1.f;
    return std::min(1.f, _tracks[track].mixTime / _tracks[track].mixDuration);
}

}  // namespace engine
