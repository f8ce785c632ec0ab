// The battle scene's map: the map atlas, the thirteen map builders, the
// drifting smoke and the belt hooks.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "battle/AnimationLooper.h"
#include "battle/BattleScene.h"
#include "battle/BattleWave.h"
#include "battle/LightShark.h"
#include "battle/RunningBoard.h"
#include "battle/RunningNpc.h"
#include "battle/WorldBattleSmoke.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/AnimationCache.h"
#include "engine/Log.h"
#include "engine/NodeHandle.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "ui/NumberedFrames.h"
#include "ui/UiAtlas.h"

namespace {

const char* const kTag = "BattleScene";
const char* const kMapAtlasStem = "Textures/Maps/Map_Type_";
const char* const kEffectsAtlas = "Textures/Map_Special_Effects.plist";
const char* const kEffectsTexture = "Textures/Map_Special_Effects.pvr.ccz";
const char* const kCloudKey = "updataYun_06";
constexpr size_t kSmokeCapacity = 29;
// With the default y range of 0 to 1136 this gives z from 1137 down to 1, so every default puff
// has a positive z.
constexpr int kSmokeDepthTop = 1137;  // a puff's z is this - y: lower puffs in front
constexpr float kCloudPeriod = 10;
constexpr float kFlagDelay = 0.033f, kWaterDelay = 0.0666f, kFactorySmokeDelay = 0.033f;

// Draw orders among the world holder's children.
constexpr int kBaseZ = 0, kCloudZ = 1, kMiddleZ = 2, kFrontZ = 4, kSmokeZ = 6;

// The holder's origin is at screen height 480, and 480 + 88 = 568, half of 1136.
const engine::Vec2 kBaseAt{0, 88};  // centres a 640 x 1136 picture on the field
// Cancels the holder's own offset, so a puff's coordinates in the layer count from the screen's
// lower left corner while the holder rests at its place.
const engine::Vec2 kSmokeLayerAt{-320, -480};

// The key of the texture the loaded map's frames use (the package may ship
// another file than the one the map is named by).
std::string& loadedMapTexture() {
    // Allocated once and not freed, so the string stays valid for code that still runs during
    // program exit.
    static std::string* key = new std::string;
    return *key;
}

// A sprite of a frame, placed in parent at z; null when the frame cannot
// be had (strict frame cache) or there is no parent.
engine::Sprite* piece(engine::Node* parent, const std::string& frame, const engine::Vec2& at, int z,
                      const engine::Vec2& anchor = engine::Vec2(0.5f, 0.5f)) {
    // A null parent is accepted so that builders can nest pieces without checks: when a parent
    // picture failed, its children are quietly left out too.
    if (!parent) return nullptr;
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

// Frames stem + i + ".png" for i from first to last, delay s each; the
// sprite's first frame comes back when it ends. Null when a frame is missing.
engine::Animation* frameAnimation(const std::string& stem, int first, int last, float delay) {
    engine::Animation* animation = numberedAnimation(stem, first, last, delay, MissingFrame::kRefuse);
    if (animation) animation->setRestoreOriginalFrame(true);
    return animation;
}

// Takes the results of piece and frameAnimation unchecked; with either one missing the sprite
// simply stands still or is absent. One animation may serve several sprites, as each call makes
// its own Animate action.
void playForever(engine::Sprite* sprite, engine::Animation* animation) {
    if (!sprite || !animation) return;
    if (engine::Animate* play = engine::Animate::create(animation))
        sprite->runAction(engine::RepeatForever::create(play));
}

void addLight(engine::Node* parent, const std::string& frame, const engine::Vec2& at) {
    if (!parent) return;
    LightShark* light = LightShark::create();
    if (!light) return;
    light->setSpriteFrame(frame);
    light->setPosition(at);
    parent->addChild(light);
}

// The factory's chimney smoke: hidden, first play after a drawn pause.
void addLooper(engine::Node* parent, const std::string& frame, const engine::Vec2& at,
               engine::Animation* animation) {
    if (!parent) return;
    AnimationLooper* looper = AnimationLooper::create();
    if (!looper) return;
    looper->setSpriteFrame(frame);
    looper->setPosition(at);
    looper->setAnimation(animation);
    parent->addChild(looper);
    // Started last, once the looper has its frame, place, animation and parent.
    looper->startLooping();
}

// The two trees hanging from the top corners of maps 9 and 12.
void hangingTrees(engine::Node* holder) {
    // The field's top edge is at 1136 - 480 = 656 in the holder, so hanging the trees by their
    // upper corners at 658 leaves no gap above them.
    piece(holder, "huangjiao_b_tree_l.png", engine::Vec2(-320, 658), kFrontZ, engine::Vec2(0, 1));
    piece(holder, "huangjiao_b_tree_r.png", engine::Vec2(321, 658), kFrontZ, engine::Vec2(1, 1));
}

}  // namespace

// --- the preload -------------------------------------------------------------------

void BattleScene::preloadMap() {
    // Done before any builder runs, because only the factory map installs real setters. Without
    // the reset, a second preload with another map would keep the old map's setters.
    for (SpeedSetter& setter : beltSpeed) setter = emptySpeedChange;

    // The battle options must hold the scene type before this call, since both the atlas and the
    // builder are chosen by it. Type 3, for example, loads Map_Type_3.plist and runs buildMap_03.
    const int type = BattleWave::options.sceneType;
    const std::string stem = kMapAtlasStem + std::to_string(type);
    const std::string plist = stem + ".plist";
    const std::string texture = stem + ".pvr.ccz";
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    // The old atlas goes before the new one is read, because maps share frame names: maps 1 and 10
    // both ask for bg_city_base.jpg. The old texture is removed under its nominal name and under
    // the key it was really loaded with, as the two can differ. With the same map again, nothing
    // is dropped.
    if (plist != _map_plist) {
        if (!_map_plist.empty()) {
            frames->removeSpriteFramesFromFile(_map_plist);
            textures->removeTextureForKey(_map_pvr_ccz);
            textures->removeTextureForKey(loadedMapTexture());
        }
        // Cleared here and set again only after a successful load, so a failed load cannot leave
        // the previous map's texture key behind.
        loadedMapTexture().clear();
        _map_plist = plist;
        _map_pvr_ccz = texture;
    }
    // Every time: the menu drops every frame, and a list the cache holds is
    // not read again.
    if (engine::Texture2D* loaded = loadUiAtlas(plist, texture)) loadedMapTexture() = loaded->getKey();

    // Builders look their frames up by name, so they must run after the atlas is loaded. A type
    // outside 0 to 12 adds no map pieces, but the smoke set-up below still takes place.
    switch (type) {
        case 0: buildMap_00(); break;
        case 1: buildMap_01(); break;
        case 2: buildMap_02(); break;
        case 3: buildMap_03(); break;
        case 4: buildMap_04(); break;
        case 5: buildMap_05(); break;
        case 6: buildMap_06(); break;
        case 7: buildMap_07(); break;
        case 8: buildMap_08(); break;
        case 9: buildMap_09(); break;
        case 10: buildMap_10(); break;
        case 11: buildMap_11(); break;
        case 12: buildMap_12(); break;
        default: break;
    }

    // A separate atlas, loaded whatever the map, since the smoke frames are not part of the map
    // atlases. The batch node draws all puffs from this one texture.
    engine::Texture2D* effects = loadUiAtlas(kEffectsAtlas, kEffectsTexture);
    smokeLayer = effects ? engine::SpriteBatchNode::create(effects, kSmokeCapacity) : nullptr;
    if (smokeLayer && _worldHolder) {
        smokeLayer->setPosition(kSmokeLayerAt);
        _worldHolder->addChild(smokeLayer, kSmokeZ);
    } else {
        // The member must not point to a batch that was never added to the tree; smokeStep takes
        // null as "no smoke".
        smokeLayer = nullptr;
        engine::logError(kTag, "no smoke layer: the map's smoke stays off");
    }

    // Three slots give the names with numbers 0 to 2. The slots hold references, so the frames
    // outlive a clearing of the frame cache.
    const std::vector<std::string> smokeNames =
        numberedFrameNames("map_effect_smoke_", 0, static_cast<int>(smokeFrames.size()) - 1);
    for (size_t i = 0; i < smokeFrames.size(); ++i) smokeFrames[i] = frames->getSpriteFrameByName(smokeNames[i]);
    // Must follow the filling of smokeFrames, because the setter copies its frame from there. A
    // chance of 0 keeps the smoke off until other values are set.
    setScemeSmoke(0, 0, 0, 0, 0);
    // The setter above leaves the y range alone, so a range left from an earlier map is reset by
    // hand.
    smokeYMin = 0;
    smokeYMax = 1136;

    // One timer under this key, however often the map is preloaded; a second one would draw twice
    // per frame from the random sequence. It is scheduled even without a smoke layer, for the same
    // draw.
    unschedule(kSmokeStepKey);
    schedule([this](float dt) { smokeStep(dt); }, kSmokeStepKey);
}

// --- the maps ------------------------------------------------------------------------

void BattleScene::buildMap_00() {
    // The picture lies at z 0 and the trees at z 4, so the trees cover the world batch at z 2 but
    // stay under the bridge at z 5.
    piece(_worldHolder, "huangjiao_a_bg.jpg", kBaseAt, kBaseZ);
    piece(_worldHolder, "huangjiao_a_tree_l.png", engine::Vec2(-270, 247), kFrontZ);
    piece(_worldHolder, "huangjiao_a_tree_r.png", engine::Vec2(274, 311), kFrontZ);
}

void BattleScene::buildMap_01() {
    piece(_worldHolder, "bg_city_base.jpg", kBaseAt, kBaseZ);
    engine::Sprite* house = piece(_worldHolder, "bg_city_0.png", engine::Vec2(230, 58), kFrontZ);
    // Placed in the house's own coordinates, counted from its lower left corner, so the light
    // moves with the house. Without a house it is left out.
    addLight(house, "bg_city_1.png", engine::Vec2(38, 14));
    piece(_worldHolder, "bg_city_lupai.png", engine::Vec2(-154, 288), kFrontZ);
}

void BattleScene::buildMap_02() {
    piece(_worldHolder, "bg_base_base.jpg", kBaseAt, kBaseZ);
    engine::Sprite* camp = piece(_worldHolder, "bg_base_0.png", kBaseAt, kFrontZ);
    piece(_worldHolder, "bg_base_1.png", engine::Vec2(-290, 88), kFrontZ);
    // The figures and the flag are children of the camp picture, so without it there is nowhere to
    // put them.
    if (!camp) return;
    for (int i = 0; i < 5; ++i) {
        RunningNpc* figure = RunningNpc::create();
        if (!figure) continue;
        figure->placeIn(85, 570, 640, 52);
        camp->addChild(figure);
    }
    engine::Sprite* flag = piece(camp, "flag_0.png", engine::Vec2(122, 794), 0);
    // Sixteen frames of 0.033 s make a loop of about 0.53 s.
    playForever(flag, frameAnimation("flag_", 0, 15, kFlagDelay));
}

void BattleScene::buildMap_03() {
    engine::Sprite* base = piece(_worldHolder, "bg_factory_base.png", kBaseAt, kBaseZ);
    // Children with a negative z are drawn before their parent's own picture. The order from the
    // back is therefore this black sheet at -2, the belts at -1, then the base, with the belts
    // showing through its openings. The scale of 10 carries the black well past the picture's
    // edges.
    if (engine::Sprite* black = piece(base, "bg_factory_base_black.png", engine::Vec2(320, 568), -2))
        black->setScale(10);

    engine::Sprite* mask = piece(_worldHolder, "factory_mask_up.png", kBaseAt, kFrontZ);
    engine::AnimationCache* animations = engine::AnimationCache::getInstance();
    // 29 frames take about 0.96 s and the 59 of the second smoke about 1.95 s. Either is null when
    // one of its frames is missing, hence the checks before they are put in the cache.
    engine::Animation* smoke0 = frameAnimation("factory_smoke_0_", 0, 28, kFactorySmokeDelay);
    engine::Animation* smoke1 = frameAnimation("factory_smoke_1_", 0, 58, kFactorySmokeDelay);
    if (smoke0) animations->addAnimation(smoke0, "factory_smoke_effect_0");
    if (smoke1) animations->addAnimation(smoke1, "factory_smoke_effect_1");
    addLooper(mask, "factory_smoke_0_0.png", engine::Vec2(206, 740), smoke0);
    addLooper(mask, "factory_smoke_1_0.png", engine::Vec2(80, 820), smoke1);

    // Without the base the three belt setters stay the do-nothing ones that preloadMap put in.
    if (!base) return;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    std::vector<engine::SpriteFrame*> tiles;
    // A missing tile is skipped, so the list can be shorter than four.
    for (const std::string& name : numberedFrameNames("bg_factory_runfoot_", 0, 3))
        if (engine::SpriteFrame* f = cache->getSpriteFrameByName(name)) tiles.push_back(f);
    const struct {
        float height;
        engine::Vec2 at;
    } belts[3] = {{204, {320, 229}}, {204, {320, 542}}, {224, {320, 855}}};
    // Each setter is stored under its belt's own index, so a belt that fails leaves its no-op
    // setter in place and does not shift the others.
    for (size_t k = 0; k < 3; ++k) {
        RunningBoard* belt = RunningBoard::create(tiles, belts[k].height);
        if (!belt) {
            engine::logError(kTag, "a factory belt cannot be made");
            continue;
        }
        belt->setPosition(belts[k].at);
        base->addChild(belt, -1);
        // The scene's setters can outlast the belts, for instance once the holder's children are
        // removed. The handle is asked on each call, so a late speed change does nothing instead
        // of touching a freed belt.
        engine::NodeHandle<RunningBoard> handle(belt);
        beltSpeed[k] = [handle](float speed) {
            if (RunningBoard* b = handle.get()) b->setSpeed(speed);
        };
    }
}

void BattleScene::buildMap_04() {
    piece(_worldHolder, "bg_city_train_base.jpg", kBaseAt, kBaseZ);
    piece(_worldHolder, "bg_city_train_lgl.png", engine::Vec2(-295, 88), kFrontZ);
    piece(_worldHolder, "bg_city_train_lgr.png", engine::Vec2(294, 88), kFrontZ);
    // Anchored by its upper left corner at the field's top left: -320 and 656 in the holder are 0
    // and 1136 on the screen. The three lights below use this piece's own coordinates.
    engine::Sprite* left =
        piece(_worldHolder, "bg_city_train_zdl.png", engine::Vec2(-320, 656), kFrontZ, engine::Vec2(0, 1));
    piece(_worldHolder, "bg_city_train_zdr.png", engine::Vec2(321, 656), kFrontZ, engine::Vec2(1, 1));
    addLight(left, "bg_city_train_red.png", engine::Vec2(52, 915));
    addLight(left, "bg_city_train_yellow.png", engine::Vec2(0, 915));
    addLight(left, "bg_city_train_green.png", engine::Vec2(25, 882));
}

void BattleScene::buildMap_05() {
    engine::Sprite* base = piece(_worldHolder, "hl_bg.png", kBaseAt, kBaseZ);
    if (!base) return;
    // The right-hand pieces are placed from the picture's real width, which keeps the two
    // waterfalls symmetrical: at 640 wide they stand at 74 and 566.
    const float width = base->getContentSize().width;
    engine::Animation* water = frameAnimation("hl_liushui_", 1, 8, kWaterDelay);
    engine::Sprite* left = piece(base, "hl_liushui_1.png", engine::Vec2(74, 678), -1);
    engine::Sprite* right = piece(base, "hl_liushui_1.png", engine::Vec2(width - 74, 678), -1);
    // The same frames serve both sides; the negative scale mirrors them.
    if (right) right->setScaleX(-1);
    playForever(left, water);
    playForever(right, water);
    piece(base, "hl_tree.png", engine::Vec2(width - 112, 352), 0);
}

void BattleScene::buildMap_06() {
    piece(_worldHolder, "conglin_a_bg1.jpg", kBaseAt, kBaseZ);
    // At z 2, above the clouds at z 1, so the clouds pass between the two background pictures.
    piece(_worldHolder, "conglin_a_bg2.png", kBaseAt, kMiddleZ);
    piece(_worldHolder, "conglin_a_tree.png", engine::Vec2(-320, -480), kFrontZ, engine::Vec2(0, 0));
    // Called once directly, because the timer first fires only after its 10 s period.
    updataYun_06(0);
    // The clouds belong to this map's holder: once it has gone they stop.
    engine::NodeHandle<engine::Node> holder(_worldHolder);
    unschedule(kCloudKey);
    schedule(
        [this, holder](float dt) {
            // Both tests are needed. The handle tells whether the holder still lives; the
            // comparison tells whether the class-wide pointer still names it and not the holder of
            // a later battle.
            if (holder.get() && holder.get() == _worldHolder)
                updataYun_06(dt);
            else
                unschedule(kCloudKey);
        },
        kCloudPeriod, kCloudKey);
}

void BattleScene::buildMap_07() {
    piece(_worldHolder, "conglin_b_bg.jpg", kBaseAt, kBaseZ);
    piece(_worldHolder, "conglin_b_tree.png", kBaseAt, kFrontZ);
}

void BattleScene::buildMap_08() {
    piece(_worldHolder, "conglin_c_bg.jpg", kBaseAt, kBaseZ);
    piece(_worldHolder, "conglin_c_tree.png", kBaseAt, kFrontZ);
}

void BattleScene::buildMap_09() {
    piece(_worldHolder, "huangjiao_b_bg.jpg", kBaseAt, kBaseZ);
    hangingTrees(_worldHolder);
}

void BattleScene::buildMap_10() {
    piece(_worldHolder, "bg_city_base.jpg", kBaseAt, kBaseZ);
    // Has the name of a map 1 frame but comes from this map's atlas, and is centred on the field
    // where map 1 puts it at (-154, 288).
    piece(_worldHolder, "bg_city_lupai.png", kBaseAt, kFrontZ);
}

void BattleScene::buildMap_11() {
    piece(_worldHolder, "jidi_a_bg.jpg", kBaseAt, kBaseZ);
    piece(_worldHolder, "jidi_a_feiji.png", kBaseAt, kFrontZ);
}

// The same layout and frame names as map 9; the pictures differ only through the atlas that
// preloadMap loaded for type 12.
void BattleScene::buildMap_12() { buildMap_09(); }

// --- clouds of map 6 ---------------------------------------------------------------------

void BattleScene::updataYun_06(float) {
    if (!_worldHolder) return;
    const int count = engine::Random::randomInt(1, 3);
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(engine::Random::randomInt(0, 100));
        // The first cloud is at 500, the second between 300 and 400, the third between 100 and
        // 300, so the clouds of one call are spread downwards.
        const float y = 500.f - static_cast<float>(i * engine::Random::randomInt(100, 200));
        engine::Sprite* cloud = piece(_worldHolder, "conglin_a_yun.png", engine::Vec2(x, y), kCloudZ);
        const float scale = static_cast<float>(engine::Random::randomInt(7, 10)) / 10.f;
        const float seconds = 5.f * static_cast<float>(engine::Random::randomInt(1, 2));
        // Checked after the scale and the time are drawn, so a missing picture does not change how
        // many random numbers are used.
        if (!cloud) continue;
        cloud->setScale(scale);
        // 500 px in 5 or 10 s, so 100 or 50 px per second. From x 0 to 100 the cloud ends at 500
        // to 600, beyond the field's right edge at 320, and then removes itself.
        cloud->runAction(engine::Sequence::create(engine::MoveBy::create(seconds, engine::Vec2(500, 0)),
                                                  engine::RemoveSelf::create()));
    }
}

// --- smoke -----------------------------------------------------------------------------------

void BattleScene::setSceneSmoke(int frame, int chance, int lifeMin, int lifeMax, int yMin, int yMax, int drift) {
    smokeYMin = yMin;
    smokeYMax = yMax;
    setScemeSmoke(frame, chance, lifeMin, lifeMax, drift);
}

void BattleScene::setScemeSmoke(int frame, int chance, int lifeMin, int lifeMax, int drift) {
    smokeFrameIndex = frame;
    // The frame is copied at the time of the call, so smokeFrames must be filled first. An index
    // outside the array gives a null frame, which smokeStep treats as no puff.
    smokeFrame = frame >= 0 && frame < static_cast<int>(smokeFrames.size())
                     ? smokeFrames[static_cast<size_t>(frame)]
                     : engine::RefPtr<engine::SpriteFrame>();
    smokeChance = chance;
    smokeLifeMin = lifeMin;
    smokeLifeMax = lifeMax;
    smokeDrift = drift;
    // Puffs drifting left are born right of the field, the others left of it.
    smokeXMin = drift >= 0 ? -320 : 320;
    smokeXMax = drift >= 0 ? 320 : 960;
}

void BattleScene::smokeStep(float) {
    // The chance is drawn every frame, also at 0: the shared random
    // sequence, and so every seeded battle, stays the same whether a map
    // has smoke or not.
    if (engine::Random::randomInt(0, 99) >= smokeChance) return;
    if (!smokeLayer || !smokeFrame) return;
    const float life = static_cast<float>(engine::Random::randomInt(smokeLifeMin, smokeLifeMax)) / 1000.f;
    // Catches zero and negative lives before the division below. A life of 3000 ms is 3 s, and a
    // drift of 600 px then becomes 200 px per second.
    if (!(life > 0)) return;
    WorldBattleSmoke* puff =
        WorldBattleSmoke::create(smokeFrame.get(), life, static_cast<float>(smokeDrift) / life);
    if (!puff) return;
    // Two independent flips give four looks from one frame.
    puff->setFlippedX(engine::Random::randomInt(0, 1) == 1);
    puff->setFlippedY(engine::Random::randomInt(0, 1) == 1);
    // Drawn in separate statements, since C++ leaves the evaluation order of call arguments open
    // and a seeded battle needs the same order everywhere.
    const int y = engine::Random::randomInt(smokeYMin, smokeYMax);
    const int x = engine::Random::randomInt(smokeXMin, smokeXMax);
    puff->setPosition(static_cast<float>(x), static_cast<float>(y));
    // Worked out in 64 bits and then clamped, as an extreme y would overflow an int. Ordinary
    // values pass unchanged: y 100 gives z 1037 and y 900 gives 237.
    const long long z = kSmokeDepthTop - static_cast<long long>(y);  // y comes from the level file
    smokeLayer->addChild(puff, static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, z))));
}

// --- belts -------------------------------------------------------------------------------------

void BattleScene::createRunningFoot(float belt0, float belt1, float belt2) {
    // Called without a check, because preloadMap and the member's initial value fill all three
    // slots; an empty std::function would throw. On maps without belts the calls have no effect.
    beltSpeed[0](belt0);
    beltSpeed[1](belt1);
    beltSpeed[2](belt2);
}
