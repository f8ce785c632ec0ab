// The swipe carousel with the weapon page's values (half width 302, half
// height 68, spacing 170, scales 0.7 and 0.88, factor 35/44, bottom margin
// 340), driven by touches in stepped time: layout, drags, ends and
// wrapping, release and snap, blocking, preselection, the lazy pictures
// and the bad inputs.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/TextureCache.h"
#include "support/LogCapture.h"
#include "ui/SwitchHolderX.h"
#include "ui/SwitchSlot.h"
#include "ui/ToolkitFixture.h"

using engine::Vec2;

namespace {

// Builds a carousel for each test, fills it with slots whose pictures are small files written on
// the spot, and plays touches on it while time advances frame by frame. Callbacks append slot ids
// to two lists in the fixture, so a test can check both where the slots stand and which calls came
// in which order. A carousel takes its slots first and becomes active with addFinish, which makes
// the first switched call; drags, releases and picture loading follow from there. Tests that loop
// over cases clear the switched list and remove the old carousel, since all cases share one scene
// and one fixture.
constexpr float kFactor = 35.f / 44.f;
// Half of the spacing of 170. The current slot gives way to its neighbour when it is this far from
// the centre, and a short ring stops here at its ends.
constexpr float kHalfSpacing = 85.f;

// Shared set-up and touch helpers. The callbacks capture the fixture, so the lists they append to
// must outlive the carousels in the scene.
class CarouselTest : public holdline_test::ToolkitFixture {
protected:
    // With weaponPageValues false, the scales, spacing factor, bottom margin and switched callback
    // keep the carousel's own initial state. The scene holds the carousel afterwards, so the
    // returned pointer is good until the test removes it.
    SwitchHolderX* addCarousel(bool weaponPageValues = true) {
        SwitchHolderX* c = SwitchHolderX::create(302.f, 68.f, 170);
        EXPECT_NE(c, nullptr);
        if (weaponPageValues) {
            c->_side_scale = 0.7f;
            c->_center_scale = 0.88f;
            c->_neighbour_factor = kFactor;
            c->_touch_margin_bottom = 340.f;
            // A call without a slot is recorded as kNoSlot, which lets a test tell "called with
            // null" from "not called".
            c->setSwitchedCallBack([this](SwitchSlot* s) { switched.push_back(s ? s->getId() : kNoSlot); });
        }
        c->setPosition(320.f, 700.f);
        scene->addChild(c);
        return c;
    }
    // An 8 x 8 PNG in the asset root.
    void writePicture(const std::string& name) {
        // The value 200 goes into all four channels, alpha included. A failed assertion leaves
        // just this helper, and the calling test continues.
        std::vector<uint8_t> rgba(8 * 8 * 4, 200);
        ASSERT_TRUE(engine::Image::savePNG((assets / name).string(), rgba.data(), 8, 8));
    }
    static std::string picture(int id) { return "w" + std::to_string(id) + ".png"; }
    // Slots with ids 1..n (or the given ids), each with a picture file.
    std::vector<SwitchSlot*> fill(SwitchHolderX* c, std::vector<int> ids) {
        std::vector<SwitchSlot*> slots;
        for (int id : ids) {
            writePicture(picture(id));
            slots.push_back(SwitchSlot::create(id, picture(id), [this](engine::Node* n) {
                loaded.push_back(static_cast<SwitchSlot*>(n)->getId());
            }));
            c->addSlot(slots.back());
        }
        return slots;
    }
    // Gives ids 1..n, so index i in the result holds id i + 1.
    std::vector<SwitchSlot*> fill(SwitchHolderX* c, int n) {
        std::vector<int> ids;
        for (int i = 1; i <= n; ++i) ids.push_back(i);
        return fill(c, ids);
    }

    // Touches are sent in world coordinates, while the tests think in the carousel's own space
    // with its centre at (0, 0).
    static Vec2 at(const engine::Node* node, float x, float y) { return node->convertToWorldSpace(Vec2(x, y)); }
    // Needs a carousel that has a current slot; an empty or cleared one has none.
    static float currentX(const SwitchHolderX* c) { return c->getCurrentSlot()->getPositionX(); }
    // Counts the carousel's direct children, fillers included. With a ring of 7 or more the answer
    // is 7: the centre and three on each side.
    static int visibleSlots(const SwitchHolderX* c) {
        int n = 0;
        for (engine::Node* child : c->getChildren()) n += child->isVisible() ? 1 : 0;
        return n;
    }
    // Down at `from`, `steps` moves of `perStep` one frame apart, `hold`
    // frames without moving, then up.
    static void swipe(Vec2 from, Vec2 perStep, int steps, int hold = 0, bool lift = true) {
        down(from.x, from.y);
        Vec2 p = from;
        for (int i = 0; i < steps; ++i) {
            p = p + perStep;
            move(p.x, p.y);
        }
        step(hold);
        if (lift) up(p.x, p.y);
    }
    // Runs frames until the release has ended. The limit of 600 frames, ten seconds at 60 per
    // second, turns a row that never comes to rest into a failed expectation instead of an endless
    // loop.
    static void settle(SwitchHolderX* c) {
        for (int i = 0; i < 600 && c->isReleasing(); ++i) step(1);
        EXPECT_FALSE(c->isReleasing());
    }

    // Differs from the ids used for slots and from the -1 of fillers, so a call with a filler
    // cannot pass for a call with no slot.
    static constexpr int kNoSlot = -100;
    std::vector<int> switched;
    // Ids in the order in which the slots' loaded callbacks ran.
    std::vector<int> loaded;
};

// The places follow from spacing and factor: the first neighbour stands at 85 + 85 x 35/44 =
// 152.6, and each further one 170 x 35/44 = 135.2 beyond it, giving 287.8 and 423.1.
TEST_F(CarouselTest, CentredLayoutWithTheWeaponPageValues) {
    SwitchHolderX* c = addCarousel();
    std::vector<SwitchSlot*> slots = fill(c, 9);
    c->addFinish();
    // addFinish itself reports the initial slot, so each later count of switched calls starts from
    // one.
    EXPECT_EQ(switched, (std::vector<int>{1}));
    EXPECT_EQ(c->getSlotCount(), 9) << "no fillers in a ring of 7 or more";
    EXPECT_TRUE(c->isListening());

    // Both windows are ordered from the centre outwards. The left one runs backwards round the
    // ring, so it starts with the last slot, 9.
    const std::vector<int> leftIds{9, 8, 7}, rightIds{2, 3, 4};
    const float places[] = {152.6f, 287.8f, 423.1f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        SwitchSlot* left = c->getLeftWindow()[size_t(i)];
        SwitchSlot* right = c->getRightWindow()[size_t(i)];
        EXPECT_EQ(left->getId(), leftIds[size_t(i)]);
        EXPECT_EQ(right->getId(), rightIds[size_t(i)]);
        EXPECT_NEAR(left->getPositionX(), -places[i], 0.05f);
        EXPECT_NEAR(right->getPositionX(), places[i], 0.05f);
        EXPECT_FLOAT_EQ(left->getScale(), 0.7f);
        EXPECT_FLOAT_EQ(right->getScale(), 0.7f);
    }
    EXPECT_EQ(c->getCurrentSlot(), slots[0]);
    EXPECT_EQ(slots[0]->getPosition(), Vec2());
    EXPECT_FLOAT_EQ(slots[0]->getScale(), 0.88f);
    EXPECT_EQ(visibleSlots(c), 7);
    // Ids 5 and 6 are what remains of nine slots once the seven in view are taken, so they are
    // hidden.
    EXPECT_FALSE(slots[4]->isVisible());
    EXPECT_FALSE(slots[5]->isVisible());
}

// The finger moves 10 px. Neighbours move by the same 10 px, but the current slot moves 10 /
// (35/44) = 12.57 px.
TEST_F(CarouselTest, ATenPixelDragMovesTheCurrentSlotByOneOverTheFactor) {
    SwitchHolderX* c = addCarousel();
    fill(c, 9);
    c->addFinish();
    swipe(at(c, 0.f, 0.f), Vec2(10.f, 0.f), 1, 0, false);
    EXPECT_NEAR(currentX(c), 12.57f, 0.005f);
    EXPECT_NEAR(c->getLeftWindow()[0]->getPositionX(), -152.6f + 10.f, 0.05f);
    EXPECT_NEAR(c->getRightWindow()[2]->getPositionX(), 423.1f + 10.f, 0.05f);
    // The scale runs linearly from 0.88 at the centre to 0.7 at half a spacing: at 12.571 px it is
    // 0.7 + 0.18 x 72.429 / 85 = 0.853.
    EXPECT_NEAR(c->getCurrentSlot()->getScale(), 0.7f + 0.18f * (85.f - 12.571f) / 85.f, 1e-4f);
    // The one call is from addFinish; 12.57 px is well short of the 85 px at which the current
    // slot changes.
    EXPECT_EQ(switched.size(), 1u);
}

TEST_F(CarouselTest, TheTouchAreaReachesTheBottomMargin) {
    struct Case {
        Vec2 point;  // in the carousel's space
        bool taken;
    };
    // The edges belong to the area. Downwards it reaches 68 + 340 = 408 px below the centre, while
    // the top stays at 68 and the sides at 302; half a pixel beyond a border is already outside.
    const Case cases[] = {
        {Vec2(0.f, 0.f), true},      {Vec2(302.f, 68.f), true},     {Vec2(-302.f, -408.f), true},
        {Vec2(302.5f, 0.f), false},  {Vec2(0.f, 68.5f), false},     {Vec2(0.f, -408.5f), false},
    };
    SwitchHolderX* c = addCarousel();
    fill(c, 9);
    c->addFinish();
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.point.x << ", " << k.point.y);
        Vec2 p = at(c, k.point.x, k.point.y);
        down(p.x, p.y);
        EXPECT_EQ(c->getTrackedTouch() != nullptr, k.taken);
        up(p.x, p.y);
        settle(c);
        c->blockMotion();  // forgets the touch
        // Lifts the block again; otherwise the next case's touch would be refused whatever its
        // position.
        c->resetMotion();
        settle(c);
    }
}

// A ring of 3 real slots gets 7 fillers and has ends: the row stops at
// half a spacing where a filler would come to the centre, with the speed
// zeroed, and settles back on the same slot.
TEST_F(CarouselTest, AShortRingStopsAtItsEnds) {
    struct Case {
        const char* what;
        float from, perStep;
        int steps;
        std::vector<int> switches;
        float stopsAt;
    };
    // The finger needs 85 x 35/44 = 67.6 px to bring the row to half a spacing. The first case
    // travels 240 px and stops there at once. The second travels 500 px: it switches at 67.6 and
    // 202.8 px, and at 338 px a filler would be next, so it stops at -85 with slot 3 still
    // current.
    const Case cases[] = {
        {"right from the first slot", -250.f, 20.f, 12, {1}, kHalfSpacing},
        {"left over the second and third slots", 250.f, -20.f, 25, {1, 2, 3}, -kHalfSpacing},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        switched.clear();
        SwitchHolderX* c = addCarousel();
        std::vector<SwitchSlot*> slots = fill(c, 3);
        c->addFinish();
        // 3 real slots and 7 fillers. The fillers are added by addFinish, so the count is taken
        // after it.
        ASSERT_EQ(c->getSlotCount(), 10);
        SwitchSlot* s = slots[2];
        // Walks right from the last real slot over the fillers; after seven steps s is the last
        // filler, whose right neighbour must be the first slot.
        for (int i = 0; i < 7; ++i) {
            s = s->getRightSlot();
            EXPECT_TRUE(s->isFiller());
            EXPECT_EQ(s->getId(), -1);
        }
        EXPECT_EQ(s->getRightSlot(), slots[0]) << "the ring closes";

        swipe(at(c, k.from, 0.f), Vec2(k.perStep, 0.f), k.steps, 0, false);
        EXPECT_EQ(switched, k.switches);
        EXPECT_FLOAT_EQ(currentX(c), k.stopsAt);
        EXPECT_EQ(c->getSpeed().x, 0.f);
        // The finger lifts where its last move ended, so the release adds no travel of its own.
        Vec2 last = at(c, k.from + k.perStep * float(k.steps), 0.f);
        up(last.x, last.y);
        settle(c);
        EXPECT_EQ(currentX(c), 0.f);
        // Settling from an end must not report a further switch, as the same slot stays current.
        EXPECT_EQ(switched, k.switches);
        // The next case puts its carousel in the same place, so this one must leave the scene
        // first.
        c->removeFromParent();
    }
}

// With exactly 7 slots every slot is shown all the time: the one hidden at
// one end of the window is the one shown at the other.
TEST_F(CarouselTest, ARingOfSevenOrMoreWrapsAround) {
    // 7 is the smallest ring without fillers and has no hidden slot; 8 has exactly one.
    for (int n : {7, 8}) {
        SCOPED_TRACE(n);
        switched.clear();
        SwitchHolderX* c = addCarousel();
        fill(c, n);
        c->addFinish();
        for (int swipes = 0; swipes < 4; ++swipes) {
            // 500 finger px cross the switching points at 67.6, 202.8, 338.1 and 473.3, so each
            // swipe passes four slots and four swipes go round either ring at least twice.
            swipe(at(c, 250.f, 0.f), Vec2(-20.f, 0.f), 25, 3);
            settle(c);
            EXPECT_EQ(visibleSlots(c), 7);
            // After wrapping, the windows must still agree with the ring's own links on both sides
            // of the centre.
            EXPECT_EQ(c->getLeftWindow()[0], c->getCurrentSlot()->getLeftSlot());
            EXPECT_EQ(c->getRightWindow()[0], c->getCurrentSlot()->getRightSlot());
        }
        // Guards the loop below: without more than one full round, the modulo check would not show
        // that the ring wraps.
        ASSERT_GT(switched.size(), size_t(n) + 1);
        // The ids count up by one and start again at 1 after n, with no slot skipped or reported
        // twice. Index 0 is the call from addFinish.
        for (size_t i = 0; i < switched.size(); ++i) EXPECT_EQ(switched[i], int(i % size_t(n)) + 1) << i;
        c->removeFromParent();
    }
}

// At release the speed is multiplied by 0.96 before the 30 px/s test: a
// release at 31 px/s does not coast but snaps a twentieth of the way per
// frame and stops once within 1 px.
TEST_F(CarouselTest, ReleaseCoastsFromThirtyPxPerSecondAndThenSnaps) {
    struct Case {
        float speed;  // of the current slot at release, px/s
        bool coasts;
    };
    // 31 x 0.96 = 29.76 lies below 30, so the row snaps; 40 x 0.96 = 38.4 lies above, so it
    // coasts.
    const Case cases[] = {{31.f, false}, {40.f, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.speed);
        switched.clear();
        SwitchHolderX* c = addCarousel();
        fill(c, 9);
        c->addFinish();
        // The limit applies to the current slot, which moves faster than the finger, so the
        // finger's step is scaled down by the factor: 31 px/s needs 31 / 60 x 35/44 = 0.411 px per
        // frame.
        float perStep = k.speed / 60.f * kFactor;  // finger px per frame
        swipe(at(c, 0.f, 0.f), Vec2(perStep, 0.f), 4, 0, false);
        EXPECT_NEAR(c->getSpeed().x, k.speed, 0.01f);
        float before = currentX(c);
        Vec2 p = at(c, 4.f * perStep, 0.f);
        up(p.x, p.y);
        EXPECT_NEAR(c->getSpeed().x, k.speed * 0.96f, 0.01f);
        // Lifting already runs the first release frame. A coasting row has moved on in the drag's
        // direction, while a snapping one has gone from 2.067 to 1.963 px, 95 % of its offset.
        if (k.coasts)
            EXPECT_GT(currentX(c), before);
        else
            EXPECT_FLOAT_EQ(currentX(c), before * 0.95f);

        // Each position is taken before its step, so the last entry is the one from which the row
        // jumped to 0. It must be under 1 px and the entry before it must not be, which pins the
        // frame where the snap ends.
        std::vector<float> xs;
        for (int i = 0; i < 600 && c->isReleasing(); ++i) {
            xs.push_back(currentX(c));
            step(1);
        }
        EXPECT_FALSE(c->isReleasing());
        EXPECT_EQ(currentX(c), 0.f);
        ASSERT_GE(xs.size(), 2u);
        EXPECT_LT(std::fabs(xs.back()), 1.f) << "ends once within 1 px";
        EXPECT_GE(std::fabs(xs[xs.size() - 2]), 1.f);
        EXPECT_EQ(switched.size(), 1u);
        c->removeFromParent();
    }
}

// Blocking in mid-drag drops the tracked touch and lets the row settle although the finger is
// still down. It stays in force for new touches until resetMotion.
TEST_F(CarouselTest, BlockedCarouselRefusesTouchesAndSettles) {
    SwitchHolderX* c = addCarousel();
    fill(c, 9);
    c->addFinish();
    Vec2 p = at(c, 0.f, 0.f);
    swipe(p, Vec2(10.f, 0.f), 3, 0, false);
    float dragged = currentX(c);
    // Three moves of 10 px give 30 x 44/35 = 37.7 px, so there is an offset to settle from.
    ASSERT_GT(dragged, 30.f);
    c->blockMotion();
    EXPECT_EQ(c->getTrackedTouch(), nullptr);
    move(p.x + 60.f, p.y);
    EXPECT_LT(currentX(c), dragged) << "the finger no longer drags; the row settles";
    up(p.x + 60.f, p.y);
    down(p.x, p.y);
    EXPECT_EQ(c->getTrackedTouch(), nullptr) << "new touches are refused";
    up(p.x, p.y);
    settle(c);
    EXPECT_EQ(currentX(c), 0.f);
    EXPECT_EQ(switched.size(), 1u);

    c->resetMotion();
    // After the reset a 10 px drag from rest gives 12.57 px again, so nothing of the blocked drag
    // is left over.
    swipe(p, Vec2(10.f, 0.f), 1, 0, false);
    EXPECT_NEAR(currentX(c), 12.57f, 0.005f);
}

TEST_F(CarouselTest, PreselectedIdChoosesTheCurrentSlot) {
    struct Case {
        const char* what;
        int preselected;
        std::vector<int> ids;
        size_t current;  // index into ids
    };
    // With ids 5, 2, 5, 4 and preselection 5, index 2 wins over index 0. An unknown id falls back
    // to the first slot.
    const Case cases[] = {
        {"an id nobody carries", 99, {1, 2, 3}, 0},
        {"an id one slot carries", 3, {1, 2, 3}, 2},
        {"the later of two matches", 5, {5, 2, 5, 4}, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        switched.clear();
        SwitchHolderX* c = addCarousel();
        // Set before addFinish, which is where the current slot is chosen.
        c->_preselected_id = k.preselected;
        std::vector<SwitchSlot*> slots = fill(c, k.ids);
        c->addFinish();
        EXPECT_EQ(c->getCurrentSlot(), slots[k.current]);
        // Preselection moves the centre and leaves the ring's first slot as it was.
        EXPECT_EQ(c->getFirstSlot(), slots[0]);
        EXPECT_EQ(switched, (std::vector<int>{k.ids[k.current]}));
        c->removeFromParent();
    }
}

// The callback still runs once, with null, so an owner's callback must cope with having no slot.
// The carousel does not start listening for touches.
TEST_F(CarouselTest, FinishingAnEmptyCarouselCallsBackWithNoSlot) {
    SwitchHolderX* c = addCarousel();
    c->addFinish();
    EXPECT_EQ(switched, (std::vector<int>{kNoSlot}));
    EXPECT_FALSE(c->isListening());
    EXPECT_EQ(c->getSlotCount(), 0);
}

// Pictures load from the centre outwards, one more slot per side every
// 0.034 s; each flips in from 90 degrees. A picture that cannot be loaded
// shows the placeholder and the wave goes on past it.
TEST_F(CarouselTest, PicturesLoadLazilyFromTheCentreOutwards) {
    SwitchHolderX* c = addCarousel();
    std::vector<SwitchSlot*> slots;
    for (int id = 1; id <= 9; ++id) {
        // Slot 2 is a direct neighbour of the centre, so a wave that stopped at a failed picture
        // would leave the rest of the right side unloaded.
        std::string path = id == 2 ? "no/such/picture.png" : picture(id);
        if (id != 2) writePicture(path);
        slots.push_back(SwitchSlot::create(id, path, [this](engine::Node* n) {
            loaded.push_back(static_cast<SwitchSlot*>(n)->getId());
        }));
        c->addSlot(slots.back());
    }
    SwitchSlot* broken = slots[1];
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // Adding slots loads nothing; the textures appear once the wave runs after addFinish.
    for (int id = 1; id <= 9; ++id) EXPECT_EQ(cache->getTextureForKey(picture(id)), nullptr) << id;
    EXPECT_TRUE(loaded.empty());

    c->addFinish();
    // Ring distance from slot 1: right 2, 3, 4, 5; left 9, 8, 7, 6.
    auto distance = [](int id) { return std::min(id - 1, 10 - id); };
    // At 60 frames per second 0.034 s is just over two frames, so each further distance loads
    // three frames later: distance 0 in frame 1, then 4, 7, 10 and 13. Fourteen frames cover the
    // farthest slots, 5 and 6.
    for (int frame = 1; frame <= 14; ++frame) {
        step(1);
        SCOPED_TRACE(frame);
        std::set<int> expected;
        for (int id = 1; id <= 9; ++id)
            if (1 + 3 * distance(id) <= frame) expected.insert(id);
        std::set<int> got;
        for (SwitchSlot* s : slots)
            if (s->isLoaded()) got.insert(s->getId());
        EXPECT_EQ(got, expected);
        // The centre slot loads in frame 1 and turns for 0.2 s (12 frames).
        float turn = slots[0]->getRotation3D().y;
        EXPECT_EQ(turn > 0.f, frame < 12) << turn;
        if (frame == 1) {
            EXPECT_GT(turn, 80.f);
        }
    }
    // The count of nine includes slot 2: its callback runs even though its picture could not be
    // loaded.
    EXPECT_EQ(loaded.size(), 9u) << "each loaded callback runs once";
    EXPECT_TRUE(broken->getSpriteFrame()->isPlaceholder());
    EXPECT_NE(cache->getTextureForKey(picture(1)), nullptr);
    EXPECT_EQ(slots[0]->getTexture(), cache->getTextureForKey(picture(1)));
    // The last slots began to turn in frame 13, so one more full flip, plus a frame to spare,
    // brings every slot to rest at 0.
    step(framesFor(SwitchSlot::kFlipTime) + 1);
    for (SwitchSlot* s : slots) EXPECT_EQ(s->getRotation3D().y, 0.f) << s->getId();
}

TEST_F(CarouselTest, SlotsLeavingTheStageDropTheirPicturesFromTheCache) {
    SwitchHolderX* c = addCarousel();
    std::vector<SwitchSlot*> slots = fill(c, 8);
    c->addFinish();
    // In a ring of 8 the farthest slot is 4 away and loads in frame 13, so all pictures are in by
    // frame 20.
    step(20);
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    ASSERT_NE(cache->getTextureForKey(picture(1)), nullptr);

    writePicture("next.png");
    slots[0]->resetTexture("next.png");
    // Replacing a picture drops the old texture from the cache at once, before another frame runs.
    EXPECT_EQ(cache->getTextureForKey(picture(1)), nullptr);
    EXPECT_EQ(slots[0]->getTexture(), cache->getTextureForKey("next.png"));

    // The slots may be gone after this, so the checks below ask the cache by file name and no
    // longer touch the slot pointers.
    c->clearSlots();
    EXPECT_EQ(cache->getTextureForKey("next.png"), nullptr);
    for (int id = 2; id <= 8; ++id) EXPECT_EQ(cache->getTextureForKey(picture(id)), nullptr) << id;
    EXPECT_FALSE(c->isListening());
    EXPECT_EQ(c->getCurrentSlot(), nullptr);
    EXPECT_EQ(c->_preselected_id, SwitchHolderX::kNoPreselection);
}

// A spacing factor of 0 or below (its value until the owner sets it):
// steps are ignored with one log line, and the row still settles.
TEST_F(CarouselTest, ANonPositiveSpacingFactorIgnoresStepsAndSettles) {
    for (float factor : {0.f, -1.f}) {
        SCOPED_TRACE(factor);
        SwitchHolderX* c = addCarousel();
        fill(c, 9);
        c->addFinish();
        Vec2 p = at(c, 0.f, 0.f);
        swipe(p, Vec2(10.f, 0.f), 1, 0, false);  // with the page's factor
        ASSERT_GT(currentX(c), 10.f);
        // Starts after the valid drag, so the count covers just the moves made with the bad factor
        // and the release.
        holdline_test::LogCapture log;
        c->_neighbour_factor = factor;
        // Five moves are ignored and the row stays at the 12.57 px of the first drag, yet they
        // produce a single log line between them.
        for (int i = 2; i <= 6; ++i) move(p.x + 10.f * float(i), p.y);
        EXPECT_NEAR(currentX(c), 12.57f, 0.005f);
        up(p.x + 60.f, p.y);
        settle(c);
        EXPECT_EQ(currentX(c), 0.f);
        EXPECT_TRUE(std::isfinite(c->getLeftWindow()[0]->getPositionX()));
        EXPECT_EQ(log.problems("ui"), 1u);
        c->removeFromParent();
    }
}

TEST_F(CarouselTest, UnsetCallbacksDoNothing) {
    SwitchHolderX* c = addCarousel(false);
    // The factor has to be set even here: at its initial value steps are ignored and the row would
    // not switch.
    c->_neighbour_factor = kFactor;
    for (int id = 1; id <= 8; ++id) {
        writePicture(picture(id));
        c->addSlot(SwitchSlot::create(id, picture(id), nullptr));
    }
    c->addFinish();
    swipe(at(c, 250.f, 0.f), Vec2(-20.f, 0.f), 25, 3);
    settle(c);
    // One swipe passes four slots, too few to come round a ring of 8 to id 1.
    EXPECT_NE(c->getCurrentSlot()->getId(), 1) << "the row switched";
    step(30);
    EXPECT_TRUE(c->getCurrentSlot()->isLoaded());

    SwitchHolderX* empty = addCarousel(false);
    empty->addFinish();
}

// The owner may refill from a loaded callback; the wave then ends there.
TEST_F(CarouselTest, ALoadedCallbackMayEmptyTheCarousel) {
    SwitchHolderX* c = addCarousel();
    for (int id = 1; id <= 8; ++id) {
        writePicture(picture(id));
        // Each callback empties the carousel that is calling it, so the slot being loaded is
        // removed from within its own callback.
        c->addSlot(SwitchSlot::create(id, picture(id), [c](engine::Node*) { c->clearSlots(); }));
    }
    step(1);  // the release pool lets go of the new slots: the carousel alone holds them
    c->addFinish();
    // Long enough for the whole wave of a ring of 8, so a wave that went on after the clearing
    // would show up here.
    step(20);
    EXPECT_EQ(c->getSlotCount(), 0);
    EXPECT_EQ(c->getChildrenCount(), 0u);
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(picture(1)), nullptr);
}

TEST_F(CarouselTest, BadInputsAreRefusedWithALogLine) {
    holdline_test::LogCapture log;
    EXPECT_EQ(SwitchHolderX::create(302.f, 68.f, 0), nullptr);
    EXPECT_EQ(SwitchHolderX::create(302.f, 68.f, -170), nullptr);
    EXPECT_EQ(log.problems("ui"), 2u);

    log.clear();
    SwitchHolderX* c = addCarousel();
    std::vector<SwitchSlot*> slots = fill(c, 2);
    // Null and a slot already in the ring are each refused with one line, and the ring of two
    // stays intact: each slot is the other's neighbour on both sides.
    c->addSlot(nullptr);
    c->addSlot(slots[0]);
    EXPECT_EQ(log.problems("ui"), 2u);
    EXPECT_EQ(c->getSlotCount(), 2);
    EXPECT_EQ(slots[1]->getRightSlot(), slots[0]);
    EXPECT_EQ(slots[0]->getLeftSlot(), slots[1]);
}

}  // namespace
