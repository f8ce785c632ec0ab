#pragma once
// One slot of the gun selector bar: the gun's icon, a ready bar and a heat
// bar. It takes no touches of its own (the board handles them) and never
// shows a locked look.
//
// The selection is one for the whole program: _lastSelected is the selected
// slot of the running battle, and every way of choosing a gun (the board,
// the switch button, the overheat switch) goes through changeSelect, which
// moves that mark and hands the gun to the weapon controller. The mark is
// cleared when its slot leaves the stage, so a later call never reaches a
// freed slot.
//
// The gun icon and the overheat mask come from other textures than the HUD
// atlas, so they live in the weapon holder (the HUD's weapon icon layer),
// at the slot's board coordinates. Main thread only.

#include <memory>
#include <string>

#include "ui/ClickButton.h"
#include "ui/ProgressView.h"

class GUN;

class GunSelectButton : public ClickButton {
public:
    static GunSelectButton* create(const std::string& frameName);

    using ClickButton::init;
    bool init(const std::string& frameName);
    void onExit() override;

    // The two looks; no selection yet in this battle.
    static void resetFrames();
    static void setWeaponHolder(engine::Node* holder) { _weapon_holder = holder; }
    static engine::Node* getWeaponHolder() { return _weapon_holder; }

    void setWeapon(GUN* gun);
    // Selects this slot unless it is selected already or has no gun; plays
    // one of the two selection sounds.
    void changeSelect();
    // changeSelect for a gun not locked by an overheat, whose next shot is
    // then put off to at least 0.4 s from now; false for a locked gun.
    bool changeSelectByCold();
    void doSelect();
    void doDisselect();
    void progressStep(float dt);
    // Shows fraction on a bar of the gun board (the ready and heat bars, the
    // fury gauge) the way setProgress does; a bar already standing still at
    // that value is left as it is rather than cut anew every frame.
    static void showOnBar(ProgressView* bar, float fraction);
    // The gun ready at once, cool and usable.
    void resetCoolingTime();
    void buttonCopyFun() { changeSelect(); }

    void copyViewType(ClickButton* target) override;
    void lockButton() override {}
    void unlockButton() override {}

    bool isSelected() const { return _selected; }
    bool isEmpty() const { return _empty; }
    GUN* getGun() const { return _gun; }
    engine::Sprite* getGunIcon() const { return _gunIcon; }
    ProgressView* getReadyBar() const { return _readyBar; }
    ProgressView* getHeatBar() const { return _heatBar; }

    static engine::SpriteFrame* _frame_normal;    // retained
    static engine::SpriteFrame* _frame_selected;  // retained
    static GunSelectButton* _lastSelected;
    static bool _have_selected;
    static const char* const _select_effects[2];

private:
    GunSelectButton() = default;
    ~GunSelectButton() override;

    ProgressView* addBar(const char* frameName, const engine::Vec2& place);
    // The gun while it exists; the controller owns it and may let it go
    // first.
    GUN* liveGun() const;

    bool _selected = false;
    engine::Sprite* _gunIcon = nullptr;
    GUN* _gun = nullptr;
    std::shared_ptr<engine::Node*> _gunCell;  // the gun's life cell
    engine::Sprite* _hotMask = nullptr;       // in the weapon holder
    ProgressView* _readyBar = nullptr;
    ProgressView* _heatBar = nullptr;
    bool _empty = true;

    static engine::Node* _weapon_holder;
};
