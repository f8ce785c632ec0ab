#pragma once
// A one-line text entry field with the game's look: 256 x 36 on the
// "empty_box.pvr.ccz" picture, anchored at the middle of its left edge, the
// text font "fonts/text.ttf", placeholder text in (61, 169, 196). Its own
// touch handling is off: the keyboard opens only through popKeyBoard, which
// the owner wires to a button.

#include "engine/EditBox.h"

class ZEditBox : public engine::EditBox {
public:
    static constexpr const char* kBackground = "empty_box.pvr.ccz";

    static ZEditBox* create();

    ZEditBox() = default;
    bool init() override;
    // Opens the keyboard, as a completed touch on a touchable field would.
    void popKeyBoard();

protected:
    ~ZEditBox() override = default;
};
