/*
 * Builds a list row from two buttons, an envelope and two labels, then fills it from one mail
 * record. init lays the parts out with blank labels and setDate puts in the texts and keeps the id
 * that the mailbox sends with its requests. onExit clears the part pointers, and setDate tests
 * those it uses.
 */
#include "tasks/MenuOptionMailCell.h"

#include <cstdio>
#include <ctime>
#include <limits>
#include <new>

#include "engine/TextureCache.h"
#include "ui/ClickButton.h"
#include "ui/NodePlacement.h"

using engine::Vec2;
using ui::placed;

namespace {

constexpr const char* kRowFrame = "Menu_Option_Page_mail_list_bg.png";
constexpr const char* kDeleteFrame = "Menu_Option_Page_mail_list_del_0.png";
constexpr const char* kDeletePressedFrame = "Menu_Option_Page_mail_list_del_1.png";
const engine::Color3B kTitleColour(255, 178, 56);

// The blank text holds the place until setDate. Anchored at its left edge, the label grows to the
// right.
engine::Label* rowLabel(engine::Node* row, const Vec2& at) {
    return placed(engine::Label::createWithTTF(" ", MenuOptionMailCell::kFont, MenuOptionMailCell::kFontSize), row,
                  at, Vec2(0.f, 0.5f));
}

}  // namespace

MenuOptionMailCell* MenuOptionMailCell::createPage() {
    auto* row = new (std::nothrow) MenuOptionMailCell;
    return engine::finishCreate(row, row && row->init());
}

bool MenuOptionMailCell::init() {
    if (!engine::Sprite::init()) return false;
    // One picture serves all three states, so the row looks the same when pressed. (273, 44) is
    // the middle of its 546 x 88.
    _row_button = placed(ClickButton::create(kRowFrame, kRowFrame, kRowFrame), this, Vec2(273.f, 44.f));
    _icon = placed(engine::Sprite::createWithSpriteFrameName(kClosedIcon), this, Vec2(50.f, 44.f));
    _title_label = rowLabel(this, Vec2(80.f, 55.f));
    if (_title_label) _title_label->setColor(kTitleColour);
    _date_label = rowLabel(this, Vec2(80.f, 25.f));
    _delete_button =
        placed(ClickButton::create(kDeleteFrame, kDeletePressedFrame, kDeletePressedFrame), this, Vec2(500.f, 44.f));
    // The mailbox hangs its callbacks on both buttons.
    return _row_button && _delete_button;
}

std::string MenuOptionMailCell::dateText(int64_t seconds) {
    // time_t can be narrower than 64 bits, so the range is checked before the cast.
    if (seconds < std::numeric_limits<std::time_t>::min() || seconds > std::numeric_limits<std::time_t>::max())
        return std::string();
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    // tm_year counts from 1900, and the limit keeps the addition below from overflowing an int.
    if (!localtime_r(&time, &local) || local.tm_year > std::numeric_limits<int>::max() - 1900) return std::string();
    char text[64];
    // Months count from 0: tm_year 124 with tm_mon 0 prints as 2024-01.
    std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min);
    return text;
}

void MenuOptionMailCell::setDate(MailData mail) {
    // init already set the closed envelope, so an unread mail needs no change.
    if (mail.read && _icon) _icon->setSpriteFrame(kOpenedIcon);
    if (_title_label) _title_label->setString(mail.title);
    if (_date_label) _date_label->setString(dateText(mail.time));
    _mail_id = mail.id;
}

void MenuOptionMailCell::onExit() {
    removeAllChildrenWithCleanup(true);
    _row_button = nullptr;
    _icon = nullptr;
    _title_label = nullptr;
    _date_label = nullptr;
    _delete_button = nullptr;
    // Done after the children are gone, so that textures only they used count as unused.
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::Sprite::onExit();
}
