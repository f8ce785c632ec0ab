/*
 * Puts the chapter tests on a known profile and drives the chapter page with queued touches and
 * stepped frames. SetUp loads the texts and the profile state, and openChapters() then builds the
 * page from them, so a test changes table rows, levels or the stored index before it opens the
 * page.
 */
#include "ChapterFixture.h"

#include <vector>

#include "engine/SpriteFrameCache.h"

namespace menu_test {

void ChapterFixture::SetUp() {
    MenuFixture::SetUp();
    // A skip or fatal failure in the base set-up only returns from that function, so it has to be
    // checked here before the profile is touched.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(DataController::tableTranslation());
    UserInfo::preloaStatic();
    UserInfo* profile = UserInfo::getInstance();
    profile->readChapterLevel();
    profile->_first_checkpoint.clear();
    profile->_selected_chapter = 0;
    profile->_selected_level = 0;
    profile->setEliteNumber(3);
    ChapterPageHolder::_chapter_selected_difficulty = 0;
}

MenuChapterPage* ChapterFixture::openChapters() {
    menu = runMenu();
    if (!menu) return nullptr;
    menu->replacePage([] { return MenuChapterPage::create(); });
    step(framesFor(MenuScene::kSwitchWait) + 2);
    auto* page = dynamic_cast<MenuChapterPage*>(menu->_current_page);
    // EXPECT, as ASSERT needs a void function; callers check the returned pointer themselves.
    EXPECT_NE(page, nullptr);
    settle();
    return page;
}

void ChapterFixture::loadChapters(std::initializer_list<std::string> rows) {
    std::vector<std::string> lines(rows);
    ASSERT_TRUE(DataController::writeStaticTable(ChapterInfo::kFile, lines));
    ChapterInfo::preloadInfo();
}

void ChapterFixture::setLevel(int levelId, bool unlocked, int clears, bool star1, bool star2, bool star3) {
    UserInfo::getInstance()->updataChapterLevel(levelId, star1, star2, star3, unlocked, clears, false);
}

void ChapterFixture::drag(const engine::Vec2& from, const engine::Vec2& to, int frames, bool lift) {
    engine::Director* d = engine::Director::getInstance();
    d->queueDesignTouch(Phase::Began, 0, from);
    step(1);
    // Starting at 1 makes the last move land exactly on `to`: with 4 frames, t is 0.25, 0.5, 0.75
    // and 1.
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        d->queueDesignTouch(Phase::Moved, 0, from + (to - from) * t);
        step(1);
    }
    if (lift) liftAt(to);
}

bool ChapterFixture::showsFrame(const engine::Sprite* sprite, const std::string& frameName) {
    return sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

}  // namespace menu_test
