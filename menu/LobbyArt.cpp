/*
 * Gives the lobby pages small helpers that choose a frame name, keep portrait frames alive and
 * start actions on nodes the caller passes in. Nothing is stored here: the caller keeps the frame
 * list and pairs retainFrames with releaseFrames. blinkOnce runs a single blink, so a repeating
 * one has to be started again from its callback.
 */
#include "menu/LobbyArt.h"

#include "engine/ActionInstant.h"
#include "engine/Animate.h"
#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "tasks/MenuRankingPage.h"
#include "ui/NumberedFrames.h"

namespace lobby {

namespace {
constexpr float kBlinkFrameTime = 0.1f;
constexpr float kGearTurnTime = 10.f;
}  // namespace

const char* topBarFrame(int difficulty) {
    switch (difficulty) {
    case 1: return "Menu_Endless_Page_topbg_easy.png";
    case 2: return "Menu_Endless_Page_topbg_normal.png";
    case 3: return "Menu_Endless_Page_topbg_hard.png";
    default: return nullptr;
    }
}

void retainFrames(std::vector<engine::SpriteFrame*>& frames, const std::vector<std::string>& names) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (const std::string& name : names) {
        engine::SpriteFrame* frame = cache->getSpriteFrameByName(name);
        if (!frame) continue;
        frame->retain();
        frames.push_back(frame);
    }
}

// Each release answers one retain from retainFrames; the emptied list keeps a second call from
// releasing twice.
void releaseFrames(std::vector<engine::SpriteFrame*>& frames) {
    for (engine::SpriteFrame* frame : frames) frame->release();
    frames.clear();
}

void blinkOnce(engine::Sprite* portrait, const std::vector<engine::SpriteFrame*>& frames, int low, int high,
               const std::function<void()>& then) {
    // Without a portrait `then` is not called either, so a chain of blinks ends here.
    if (!portrait) return;
    // Low 20 and high 50 give a wait of 2.0 to 5.0 s in steps of 0.1 s.
    const float delay = static_cast<float>(engine::Random::randomInt(low, high)) / 10.f;
    engine::FiniteTimeAction* blink = nullptr;
    if (!frames.empty())
        if (engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames, kBlinkFrameTime))
            blink = engine::Animate::create(animation);
    // With no blink to play the callback still runs after the delay, so the caller's chain goes
    // on.
    if (blink)
        portrait->runAction(engine::Sequence::create(engine::DelayTime::create(delay), blink,
                                                     engine::CallFunc::create(then), nullptr));
    else
        portrait->runAction(
            engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(then), nullptr));
}

void loopFrames(engine::Sprite* sprite, const std::string& stem, int first, int last, float delay) {
    if (!sprite) return;
    // The endless loop count sits in the animation itself, so no RepeatForever is needed.
    if (engine::Animation* animation = numberedAnimation(stem, first, last, delay, MissingFrame::kSkip, kEndlessLoops))
        sprite->runAction(engine::Animate::create(animation));
}

void showRanking(engine::Node* page, int z) {
    MenuRankingPage* ranking = MenuRankingPage::createPage();
    if (!page || !ranking) return;
    page->addChild(ranking, z);
    ranking->popUp();
}

void turnForever(engine::Node* node) {
    if (node) node->runAction(engine::RepeatForever::create(engine::RotateBy::create(kGearTurnTime, 360.f)));
}

}  // namespace lobby
