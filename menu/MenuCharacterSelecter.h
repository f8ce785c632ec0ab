#pragma once
// The character selector: the menu's last stop before a battle. A dark
// full-screen overlay over the page that slides a panel up from below the
// screen, showing the character that will fight (the profile's selected
// one, chosen in the barracks), its weapon slots over the grid of bought
// guns, the title, description and stamina cost of what is about to be
// played, up to two recommendations, a quit and a start button.
//
// The menu scene makes one in its init; pages reach it through
// getInstance(), which is null while no menu has made one, and once the
// overlay made last is gone (every caller then does nothing). A page that
// opens the overlay calls rebuildCharacterList while it builds; the three
// openings and checkConfirm do nothing before that (no head yet), and the
// overlay stays closed.
//
// Openings: popUp for the campaign level UserInfo::_selected_level,
// popUpEndless for the endless row UserInfo::_selected_endless, popUpFarm
// for the farm row UserInfo::_selected_farm. Each binds the start button
// to its own start, which stores the battle set-up in the profile. When
// the profile agrees, the menu's stamina tick stops, the scene curtain
// closes and, once it is shut, every menu node and cache is dropped and
// the battle scene replaces the menu. A refused campaign start closes the
// overlay; a refused endless or farm start leaves it open (the profile has
// shown why in both cases).
//
// Slots and grid: a slot box pressed becomes the selected slot (locked, so
// pressing it again does nothing); a grid gun pressed then goes into the
// profile's equipped list in place of the selected slot's gun, unless it
// is already equipped. A character the player does not own keeps the
// start button locked and leaves the slots and the grid as they were.
//
// While open, the overlay swallows every touch that its panel's buttons,
// slots and grid do not take. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

struct ModeColumns;
class BattleStartButton;
class CharacterSelectHead;
class ClickButton;
class NumberView;
class UiScrollMatrix;
class WeaponBox;

class MenuCharacterSelecter : public engine::LayerColor {
public:
    static constexpr const char* kAtlas = "UI/Menu_Character_Selecter.plist";
    static constexpr const char* kAtlasTexture = "UI/Menu_Character_Selecter.pvr.ccz";
    static constexpr float kMoveTime = 0.2f;
    static constexpr uint8_t kOpenOpacity = 128;
    // The part of the panel whose touches the panel claims (its own space).
    static constexpr float kTouchLeft = 35.f, kTouchRight = 483.f, kTouchBottom = 192.f, kTouchTop = 428.f;

    static MenuCharacterSelecter* create();
    static MenuCharacterSelecter* getInstance() { return _lastCreate; }

    using engine::LayerColor::init;
    bool init() override;
    void onExit() override;

    // --- the shown character and the openings ------------------------------
    void rebuildCharacterList();
    void popUp();
    void popUpEndless();
    void popUpFarm();
    void hideDown();
    void checkConfirm();

    // --- starts and hand-overs -----------------------------------------------
    void onStartClicked();
    void onStartClickedEndless();
    void onStartClickedFarm();
    static void enterBattle();
    static void enterBattleEndless();
    static void enterBattleFarm();

    // --- slots and grid ------------------------------------------------------
    void changeBox(WeaponBox* slot);
    void changeWeapon(WeaponBox* cell);
    void updateBoxList();
    // The new grid box, or null (a row of level 0 or an unknown id).
    WeaponBox* addWeaponBox(int weaponId);

    // --- touches -------------------------------------------------------------
    bool onTouchBeganBlock(engine::Touch* touch, engine::Event* event);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // --- state, for pages and tests ------------------------------------------
    engine::Sprite* getPanel() const { return _panel; }
    engine::Label* getTitleLabel() const { return _title_label; }
    engine::Label* getTextLabel() const { return _text_label; }
    engine::Label* getRecommendLabel(int i) const { return i == 0 ? _recommend_label_1 : _recommend_label_2; }
    NumberView* getCostView() const { return _cost_view; }
    // Slot box 0, 1 or 2.
    WeaponBox* getSlotBox(int i) const;
    const std::vector<engine::Sprite*>& getRankStars() const { return _rank_stars; }
    ClickButton* getQuitButton() const { return _quit_button; }
    BattleStartButton* getStartButton() const { return _start_button; }
    CharacterSelectHead* getHead() const { return _head; }
    UiScrollMatrix* getWeaponGrid() const { return _weapon_grid; }
    WeaponBox* getSelectedSlot() const { return _selected_slot; }
    WeaponBox* getMarkedBox() const { return _marked_box; }
    engine::Touch* getTrackedTouch() const { return _tracked_touch.get(); }
    bool isPanelListening() const { return _panel_listener && _panel_listener->isEnabled(); }
    bool isBlocking() const { return _block_listener && _block_listener->isEnabled(); }

protected:
    MenuCharacterSelecter() = default;
    // getInstance() never names an overlay that is gone.
    ~MenuCharacterSelecter() override;

private:
    bool buildPanel();
    // The opening steps shared by the three openings; false without a head
    // or after the overlay left the stage.
    bool openPanel();
    void fillSlots(int slots);
    // The texts and cost of an endless or farm run, and the start that
    // button runs; neither mode recommends anything.
    void showModeRun(const ModeColumns& row, const char* titleId, void (MenuCharacterSelecter::*start)());
    // After a start's set-up agreed: no more regeneration, curtain, battle.
    void handOver(void (*enter)());
    void setRecommendation(engine::Label* label, const std::vector<int>& recommend, size_t entry);
    void forgetChildren();
    engine::Vec2 openPosition() const;
    engine::Vec2 parkedPosition() const;
    bool insidePanel(engine::Touch* touch) const;

    engine::RefPtr<engine::EventListenerTouchOneByOne> _panel_listener;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _block_listener;
    engine::RefPtr<engine::Touch> _tracked_touch;
    engine::Sprite* _panel = nullptr;
    engine::Label* _title_label = nullptr;
    engine::Label* _text_label = nullptr;
    NumberView* _cost_view = nullptr;
    WeaponBox* _slot_box_1 = nullptr;
    WeaponBox* _slot_box_2 = nullptr;
    WeaponBox* _slot_box_3 = nullptr;
    std::vector<engine::Sprite*> _rank_stars;
    ClickButton* _quit_button = nullptr;
    BattleStartButton* _start_button = nullptr;
    CharacterSelectHead* _head = nullptr;
    UiScrollMatrix* _weapon_grid = nullptr;
    WeaponBox* _selected_slot = nullptr;
    WeaponBox* _marked_box = nullptr;
    engine::Label* _recommend_label_1 = nullptr;
    engine::Label* _recommend_label_2 = nullptr;

    static MenuCharacterSelecter* _lastCreate;
};
