#pragma once
// The options page behind the top bar's option button: a title bar with
// three tabs (account, record, about, acting on press; the current one is
// locked) over one content layer each. The account and record tabs are
// built once with the page; the about tab is one picture.
//
// Layers not shown wait to the right at x = the title bar's width. A
// switch to a tab right of the current one brings the new layer in from
// the right (0.25 s) while the old one leaves to the left (0.25 s,
// sine-in); a switch to the left the other way round. PageIn drops the
// title bar from above and raises the account layer from below (0.2 s),
// then the mascot speaks; PageOut lifts the title bar and sends the
// current layer down (0.25 s).
//
// The page loads the atlases of its tabs and the ranking popup while it
// lives (kAtlases), and clears the menu's option-page flag on leaving so
// the option button opens it again. Main thread only.

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "menu/MenuPage.h"

class ClickButton;

class MenuOptionPage : public MenuPage {
public:
    static constexpr float kEntry = 0.2f;
    static constexpr float kSlide = 0.25f;
    static constexpr float kTitleY = 137.f;  // below the top edge
    static constexpr float kTitleAbove = 190.f;
    static constexpr int kAtlasCount = 4;
    // Each list with its texture of the same base name.
    static const char* const kAtlases[kAtlasCount][2];

    static MenuOptionPage* create();

    void onExit() override;
    using MenuPage::init;
    bool init() override;
    void PageIn() override;
    void PageOut() override;

    void onAccountButtonClik();
    void onRecordButtonClik();
    void onAboutButtonClik();
    void RunIn(int tab);
    void RunOut(int tab);

    engine::Size _visible_size;
    engine::Size _title_bar_size;
    engine::Layer* _account_layer = nullptr;
    engine::Layer* _record_layer = nullptr;
    engine::Layer* _about_layer = nullptr;
    engine::Sprite* _title_bar = nullptr;
    ClickButton* _account_tab_button = nullptr;
    ClickButton* _record_tab_button = nullptr;
    ClickButton* _about_tab_button = nullptr;
    int _current_tab = 0;

protected:
    MenuOptionPage() = default;
    ~MenuOptionPage() override = default;

private:
    engine::Layer* layerOf(int tab) const;
    void switchTo(int tab);
};
