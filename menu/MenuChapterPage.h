#pragma once
// The campaign page: one chapter at a time on a horizontal carousel of
// three holders, in normal mode its nine level slots, in elite mode its two
// elite boxes. The player turns the chapter by dragging sideways or with the
// two arrows, and switches mode with the two buttons on the top bar; a
// switch takes 0.2 s, during which the page turns nothing.
//
// The stored chapter index opens the page; one outside the table opens the
// first chapter (the stored value changes only with the next turn). With an
// empty chapter table the page shows its top bar and nothing else.
//
// Leaving the stage removes the page's atlas, so it empties the level
// slots' frame tables and the holders' chapter-name pointer first.
// Main thread only.

#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "menu/MenuPage.h"

class ChapterPageHolder;
class ClickButton;

class MenuChapterPage : public MenuPage {
public:
    static constexpr const char* kAtlas = "UI/Menu_Chapter_Page.plist";
    static constexpr const char* kAtlasTexture = "UI/Menu_Chapter_Page.pvr.ccz";
    static constexpr float kSwitchTime = 0.2f;
    static constexpr float kSettleTime = 0.2f;
    static constexpr float kEntryTime = 0.25f;
    static constexpr float kHolderSpacing = 640.f;
    static constexpr float kTouchBand = 280.f;
    static constexpr float kDragStep = 24.f;
    static constexpr float kTurnBackAt = 392.f;
    static constexpr float kTurnNextAt = 248.f;

    static MenuChapterPage* create();
    bool init() override;
    void PageIn() override;
    void PageOut() override;
    void onExit() override;

    void switchNormal();
    void switchElite();
    void runEliteOut();
    void runEliteIn();
    void pageNext();
    void pageBack();
    void confirmPage();
    void pressTurnNext();
    void pressTurnBack();

    void setEventListener();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    engine::RefPtr<engine::EventListenerTouchOneByOne> _page_listener;
    engine::Touch* _drag_touch = nullptr;
    ChapterPageHolder* _current_holder = nullptr;
    ChapterPageHolder* _previous_holder = nullptr;
    ChapterPageHolder* _next_holder = nullptr;
    ClickButton* _normal_mode_button = nullptr;
    ClickButton* _elite_mode_button = nullptr;
    std::vector<int> _chapter_ids;
    int _chapter_index = 0;
    int _previous_index = 0;
    int _next_index = 0;
    int _last_index = -1;
    float _drag_start_x = 0.f;
    engine::Sprite* _page_top = nullptr;
    engine::Node* _elite_layer = nullptr;
    bool _page_active = false;

protected:
    MenuChapterPage() = default;
    ~MenuChapterPage() override = default;

private:
    bool hasChapters() const { return _last_index >= 0; }
    void setNeighbours();
    // Fills the holder with the chapter at index, its level slots or its
    // elite boxes, and numbers its slots.
    void fillHolder(ChapterPageHolder* holder, int index, bool current, bool elite);
    // Previous, next, then the middle holder (which speaks and names).
    void refillHolders(bool elite);
    // Stops the actions of the middle holder, its slots and its first elite
    // box, before a switch slides them.
    void stopMiddleContent();
    void putMiddleContentBack();
    void forgetChildren();
};
