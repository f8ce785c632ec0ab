/*
 * Scrolls a column of randomly drawn tiles and carries NPCs along with it. Two loops share the
 * work: loopStep moves the tiles and writes each frame's distance to step, while a worker repeats
 * searchOnBoardNpcs, which gives the address of step to the NPCs forceMove accepts for the band
 * and takes it back from the others. Since NPCs are handed a pointer into the belt, stopCarrying
 * has to unlink them before the belt goes.
 */
#include "battle/RunningBoard.h"

#include <cmath>

#include "enemies/NPC.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace {
const char* const kTag = "RunningBoard";
}

RunningBoard* RunningBoard::create(const std::vector<engine::SpriteFrame*>& frames, float height) {
    auto* belt = new (std::nothrow) RunningBoard;
    return engine::finishCreate(belt, belt && belt->init(frames, height));
}

bool RunningBoard::init(const std::vector<engine::SpriteFrame*>& frames, float bandHeight) {
    if (frames.empty() || !std::isfinite(bandHeight) || bandHeight < 0) return false;
    for (engine::SpriteFrame* f : frames)
        if (!f) return false;
    const float first = frames.front()->getOriginalSize().height;
    if (!(first > 0)) return false;
    if (!initWithTexture(frames.front()->getTexture(), engine::Rect(), false)) return false;

    tileFrames.assign(frames.begin(), frames.end());
    lastFrameIndex = static_cast<int>(tileFrames.size()) - 1;
    height = bandHeight;
    speed = kFirstSpeed;
    step.store(0, std::memory_order_relaxed);
    swingPeriod = kSwingPeriod;
    swingTimer = 0;
    tileHeight = first;
    // Two spare tiles keep the band covered while one wraps: height 250 with tiles of 100 gives 2
    // + 2 = 4, placed at y -100, 0, 100 and 200.
    tileCount = static_cast<int>(height / tileHeight) + 2;
    tiles.clear();
    for (int i = 0; i < tileCount; ++i) {
        engine::Sprite* tile = engine::Sprite::createWithSpriteFrame(drawFrame());
        if (!tile) return false;
        tile->setPosition(0, static_cast<float>(i - 1) * tileHeight);
        addChild(tile);
        tiles.push_back(tile);
    }
    publishBand();
    schedule(schedule_selector(RunningBoard::loopStep));

    // The flags are set before the worker starts, because a first pass that found runFlag false
    // would end at once.
    doneFlag.store(false, std::memory_order_release);
    swinging = true;
    runFlag.store(true, std::memory_order_release);
    retain();  // the worker's
    if (!engine::startStepWorker([this] {
            const engine::NextStep next = searchOnBoardNpcs();
            if (next.ended()) release();
            return next;
        })) {
        engine::logWarning(kTag, "no worker for a belt; it carries nobody");
        // Undoes the flags and the worker's reference; init still succeeds and the tiles scroll.
        runFlag.store(false, std::memory_order_release);
        doneFlag.store(true, std::memory_order_release);
        release();
    }
    return true;
}

engine::SpriteFrame* RunningBoard::drawFrame() const {
    return tileFrames[static_cast<size_t>(engine::Random::randomInt(0, lastFrameIndex))].get();
}

void RunningBoard::setSpeed(float value) {
    speed = value;
    // A speed set from outside ends the periodic reversal for good; only init turns it on.
    swinging = false;
}

void RunningBoard::loopStep(float) {
    const float t = LogicTimer::getCurrentPassS();
    if (swinging) {
        swingTimer += t;
        if (swingTimer > swingPeriod) {
            swingTimer = 0;
            speed = -speed;
        }
    }
    const float distance = t * speed;
    step.store(distance, std::memory_order_relaxed);
    // Wrapping by the whole column length keeps the spacing: with height 250 and four tiles of
    // 100, a rising tile at 305 goes to -95 and draws a new picture.
    const float loop = static_cast<float>(tileCount) * tileHeight;
    for (engine::Sprite* tile : tiles) {
        float y = tile->getPositionY() + distance;
        bool jumped = false;
        if (speed > 0 && y > height + tileHeight / 2) {
            y -= loop;
            jumped = true;
        } else if (speed < 0 && y < -(tileHeight / 2)) {
            y += loop;
            jumped = true;
        }
        tile->setPositionY(y);
        if (jumped) tile->setSpriteFrame(drawFrame());
    }
}

engine::NextStep RunningBoard::searchOnBoardNpcs() {
    if (!runFlag.load(std::memory_order_acquire)) {
        doneFlag.store(true, std::memory_order_release);
        return engine::NextStep::end();
    }
    // The worker doesn't wait for a busy registry; it gives up this pass and tries again after
    // kRetryMs.
    if (!NPC::npcMutex.try_lock()) return engine::NextStep::afterMs(kRetryMs);
    // Tested again under the lock: once onExit has unlinked everyone, nobody is linked again.
    if (runFlag.load(std::memory_order_acquire)) {
        std::atomic<float>* mine = &step;
        const float low = _bandLow.load(std::memory_order_acquire);
        const float high = _bandHigh.load(std::memory_order_acquire);
        for (NPC* npc : NPC::LivingNPCs) {
            if (npc->forceMove(low, high))
                npc->setOtherDis(mine);
            else
                npc->removeOtherDis(mine);
        }
    }
    NPC::npcMutex.unlock();
    return engine::NextStep::afterMs(kPassMs);
}

void RunningBoard::setPosition(const engine::Vec2& position) {
    engine::Sprite::setPosition(position);
    publishBand();
}

void RunningBoard::publishBand() {
    const float y = getPositionY();
    _bandLow.store(y, std::memory_order_release);
    _bandHigh.store(y + height, std::memory_order_release);
}

void RunningBoard::stopCarrying() {
    // Only the call that turns runFlag off unlinks the NPCs; later calls return here. Clearing it
    // before taking the lock stops a later worker pass from linking anyone again.
    if (!runFlag.exchange(false, std::memory_order_acq_rel)) return;
    std::atomic<float>* mine = &step;
    NPC::RegistryLock lock;
    for (NPC* npc : NPC::LivingNPCs) npc->removeOtherDis(mine);
}

void RunningBoard::onExit() {
    stopCarrying();
    engine::Sprite::onExit();
}

void RunningBoard::releaseAction() {
    // While the worker runs it holds one reference; when the only other one
    // goes now, nothing can take the belt off the stage any more.
    if (getReferenceCount() == 2 && isCarrying() && engine::isMainThread()) stopCarrying();
    // After a stop above, the worker's own reference goes when its next pass sees runFlag false
    // and ends.
    engine::Sprite::releaseAction();
}
