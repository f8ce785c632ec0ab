/*
 * Takes the player from the mail list to one mail's detail view and back, working on the mail
 * records the profile holds. init builds the panel, its buttons and a detail view parked beside
 * it; popUp has to follow to slide them in and start the list. A row press stores that row's mail
 * id in _current_mail_id and sends a request, and the reply's handler then updates the record with
 * that id. Changing tab, deleting and going back each put a new list in place of the old, and mail
 * lists are filled step by step by the scheduled initMail. onExit clears the child pointers, so a
 * null _panel or _list means there is nothing to fill.
 */
#include "tasks/MenuOptionMail.h"

#include <functional>
#include <new>
#include <utility>

#include "data/DataController.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/NodeHandle.h"
#include "menu/MenuScene.h"
#include "profile/ServerReply.h"
#include "profile/UserInfo.h"
#include "tasks/MenuOptionMailCell.h"
#include "tasks/MenuOptionMaillayer.h"
#include "ui/ClickButton.h"
#include "ui/LoadingMask.h"
#include "ui/NodePlacement.h"
#include "ui/ScrollHolder.h"
#include "ui/TheMessageBox.h"
#include "ui/TouchListener.h"
#include "ui/UiAtlas.h"

using engine::Vec2;
using ui::placed;

namespace {

constexpr const char* kNoticeTabNormal = "Menu_Option_Page_mail_bq_notice_1.png";
constexpr const char* kNoticeTabSelected = "Menu_Option_Page_mail_bq_notice_0.png";
constexpr const char* kTextFont = "fonts/text.ttf";
constexpr float kWrapWidth = 546.f;
constexpr float kCentreX = 315.f;
constexpr float kListHeight = 394.f;
constexpr float kNoticeMargins = 60.f;
constexpr int kNoticeGap = 10;
const Vec2 kListPosition(315.f, 382.f);
const engine::Color3B kTitleColour(255, 178, 56);

// A label of the notice: wrapped at the list's width, hanging from its top
// centre.
engine::Label* noticeLabel(const std::string& text, float size) {
    engine::Label* label = engine::Label::createWithTTF(text, kTextFont, size);
    if (!label) return nullptr;
    label->setMaxLineWidth(kWrapWidth);
    label->setAnchorPoint(Vec2(0.5f, 1.f));
    label->setPositionX(kCentreX);
    return label;
}

// Runs a reply callback on the mailbox while it is on stage; after it left,
// only the loading overlay that the profile kept up for the callback goes.
template <class Handler>
std::function<void(std::string)> whileOpen(MenuOptionMail* mailbox, Handler handler) {
    engine::NodeHandle<MenuOptionMail> self(mailbox);
    return [self, handler](std::string reply) {
        // An open mailbox takes the overlay down itself: both handlers begin by hiding it, so
        // either branch ends with it gone.
        if (MenuOptionMail* open = self.get())
            (open->*handler)(std::move(reply));
        else
            LoadingMask::hideLoading();
    };
}

// Sends the profile's read or delete request for a row's mail, which
// becomes the current one. The reply may rebuild the list, and the row with
// it, before this returns.
using MailRequest = void (UserInfo::*)(int, std::function<void(std::string)>);
template <class Handler>
void askForRow(MenuOptionMail* mailbox, engine::Node* row, MailRequest request, Handler handler) {
    // A node of another type sends nothing and leaves the current mail as it was.
    auto* cell = dynamic_cast<MenuOptionMailCell*>(row);
    if (!cell) return;
    // The id is copied out of the row first. The request and the reply's handler read the member,
    // so the row is not touched again once it may have been removed.
    mailbox->_current_mail_id = cell->_mail_id;
    (UserInfo::getInstance()->*request)(mailbox->_current_mail_id, whileOpen(mailbox, handler));
}

}  // namespace

MenuOptionMail* MenuOptionMail::createPage() {
    auto* mailbox = new (std::nothrow) MenuOptionMail;
    return engine::finishCreate(mailbox, mailbox && mailbox->init());
}

Vec2 MenuOptionMail::shownPosition() const {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    return Vec2(size.width / 2.f, size.height / 2.f);
}

// With a visible size of 640 x 960 the panel rests at (320, 480) and hides at (320, -480). A panel
// anchored at its centre and up to 960 high is then wholly below the screen.
Vec2 MenuOptionMail::hiddenPosition() const {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    return Vec2(size.width / 2.f, -size.height / 2.f);
}

// --- building ------------------------------------------------------------------

bool MenuOptionMail::init() {
    if (!initWithColor(engine::Color4B(0, 0, 0, kShade))) return false;
    // Kept as a member because popUp enables it, the end of onOKButton's fade disables it and
    // onExit takes it off the dispatcher.
    _touch_blocker =
        listenTouches(this, true, [this](engine::Touch* t, engine::Event* e) { return onTouchBeganBlock(t, e); });

    _panel = placed(engine::Sprite::createWithSpriteFrameName("Menu_Option_Page_mail_bg.png"), this, hiddenPosition());
    // The title, the buttons and the detail view all hang on the panel, so nothing can be built
    // without it. A missing title label only loses the title.
    if (!_panel) return false;
    _title_label = placed(engine::Label::createWithTTF(DataController::readStrFromId("10019"), "fonts/title.ttf", 35.f),
                          _panel, Vec2(315.f, 712.f));
    if (_title_label) _title_label->setColor(kTitleColour);

    // The selected picture serves the other two states as well, so a locked tab looks like the
    // chosen one. onShowMailButton swaps the locked picture for as long as a mail is open.
    _notice_tab = placed(ClickButton::create(kNoticeTabNormal, kNoticeTabSelected, kNoticeTabSelected), _panel,
                         Vec2(180.f, 627.5f));
    _message_tab = placed(ClickButton::create("Menu_Option_Page_mail_bq_message_1.png",
                                              "Menu_Option_Page_mail_bq_message_0.png",
                                              "Menu_Option_Page_mail_bq_message_0.png"),
                          _panel, Vec2(452.f, 627.5f));
    _ok_button = placed(ClickButton::create("messagebox_ui_ok_0.png", "messagebox_ui_ok_1.png", "messagebox_ui_ok_1.png"),
                        _panel, Vec2(315.f, 95.f));
    // The tab and mail handlers use these buttons without a test, so a mailbox lacking one of them
    // must not come into being.
    if (!_notice_tab || !_message_tab || !_ok_button) return false;
    _notice_tab->setPressedCallBack([this] { onNoticeButton(); });
    _message_tab->setPressedCallBack([this] { onMessageButton(); });
    // Matches popUp, which builds the mail list first.
    _message_tab->lockButton();
    _ok_button->setReleasedCallBack([this] { onOKButton(); });
    _buttons = {_notice_tab, _message_tab, _ok_button};

    // Parked at x 900 of the panel instead of being made invisible. As a child of the panel it
    // slides in and out with it.
    _mail_view = placed(MenuOptionMaillayer::createPage(), _panel, Vec2(kViewHiddenX, 0.f));
    if (!_mail_view) return false;
    MenuOptionMaillayer* view = _mail_view;
    // Both buttons can be used untested: the view's init fails when either is missing, and then
    // createPage gave no view.
    _mail_view->_back_button->setReleasedCallBack([this, view] { onShowMailListButton(view); });
    _mail_view->_receive_button->setReleasedCallBack([this, view] { recivedMail(view); });
    // The attachment boxes' icons, held until the mailbox leaves (a mailbox
    // that failed to build never loads them).
    loadUiAtlas(kIconAtlas, kIconAtlasTexture);
    return true;
}

// Returning true claims the touch for this listener, which it must do before it can keep the touch
// from the nodes below.
bool MenuOptionMail::onTouchBeganBlock(engine::Touch*, engine::Event*) { return true; }

// --- opening and closing -------------------------------------------------------

void MenuOptionMail::popUp() {
    setVisible(true);
    _touch_blocker->setEnabled(true);
    if (!_panel) return;
    // A slide still under way would pull the panel towards its old target at the same time.
    _panel->stopAllActions();
    _panel->runAction(engine::EaseSineIn::create(engine::MoveTo::create(kSlide, shownPosition())));
    // This also cancels a closing sequence in progress, whose last step would remove the mailbox.
    stopAllActions();
    runAction(engine::Sequence::create(engine::EaseSineIn::create(engine::FadeTo::create(kSlide, kShade)),
                                       engine::CallFunc::create([this] {
                                           // Runs once the fade is over, so no rows are made while
                                           // the panel moves. With no mail, onNoticeButton stops
                                           // the filler just started here and replaces the list.
                                           setScrollHolder();
                                           // Every mail counts here, received or not.
                                           if (UserInfo::getInstance()->_mails.empty()) onNoticeButton();
                                       }),
                                       nullptr));
}

void MenuOptionMail::onOKButton() {
    // Locked before the slide begins, so that a second press of OK or a change of tab cannot come
    // in between.
    for (ClickButton* button : _buttons) button->lockButton();
    if (_panel) {
        _panel->stopAllActions();
        _panel->runAction(engine::EaseSineIn::create(engine::MoveTo::create(kSlide, hiddenPosition())));
    }
    stopAllActions();
    // The order matters. The blocker stays on through the fade, so presses do not reach the menu
    // beneath a layer that is still visible, and the removal comes last because it leads to
    // onExit, which clears the members the earlier steps use.
    runAction(engine::Sequence::create(engine::EaseSineIn::create(engine::FadeTo::create(kSlide, 0)),
                                       engine::Hide::create(),
                                       engine::CallFunc::create([this] { _touch_blocker->setEnabled(false); }),
                                       engine::RemoveSelf::create(), nullptr));
}

void MenuOptionMail::onExit() {
    // Closing does not stop the filler, so it may still be scheduled at this point.
    unschedule(schedule_selector(MenuOptionMail::initMail));
    if (_touch_blocker) getEventDispatcher()->removeEventListener(_touch_blocker.get());
    // The pointers cleared below are borrowed from the node tree and would dangle once the
    // children are gone.
    removeAllChildrenWithCleanup(true);
    _buttons.clear();
    _panel = nullptr;
    _title_label = nullptr;
    _notice_tab = nullptr;
    _message_tab = nullptr;
    _ok_button = nullptr;
    _list = nullptr;
    _mail_view = nullptr;
    // Pairs with the load in init. It comes after the children are removed, since the attachment
    // boxes show frames of this atlas.
    dropUiAtlas(kIconAtlas, kIconAtlasTexture);
    engine::LayerColor::onExit();
}

// --- the lists -----------------------------------------------------------------

void MenuOptionMail::replaceList(int restX, int restY) {
    // The caller makes sure that _panel is set. If the new list cannot be made, _list stays null,
    // and the code that fills it has to test for that.
    if (_list) _list->removeFromParentAndCleanup(true);
    // Rows are 88 high, so a spacing of 95 leaves 7 px between them.
    _list = ScrollHolder::create(kListHalfWidth, kListHalfHeight, false, kRowSpacing);
    if (!_list) return;
    _panel->addChild(_list);
    _list->setOrginLocation(restX, restY);
    _list->setPosition(kListPosition);
}

void MenuOptionMail::rebuildMailList() {
    if (!_panel) return;
    // A row is 546 wide and drawn from its own origin, so resting at x -273, half of that, centres
    // it in the list.
    replaceList(-273, 96);
    _fill_index = 0;
    // The total is fixed here, so mails that arrive during the fill wait for the next rebuild.
    // Forty mails take forty ticks, about two seconds, whether or not they all get a row.
    _fill_total = static_cast<int>(UserInfo::getInstance()->_mails.size());
    schedule(schedule_selector(MenuOptionMail::initMail), kFillInterval);
}

void MenuOptionMail::setScrollHolder() { rebuildMailList(); }

void MenuOptionMail::initMail(float) {
    // Fetched again on each tick, because a vector that grows may move its elements.
    const std::vector<MailData>& mails = UserInfo::getInstance()->_mails;
    if (_fill_index < _fill_total) {
        // The profile's list only grows while the mailbox is open; a place
        // past its end is spent like a received mail.
        const size_t index = static_cast<size_t>(_fill_index);
        if (index < mails.size() && !mails[index].received && _list) addRow(mails[index]);
        ++_fill_index;
    }
    // Checked in the same tick as the step above: with three mails the third tick adds its row and
    // also stops the filler, and with none the first tick only stops it.
    if (_fill_index >= _fill_total) {
        _fill_index = 0;
        _fill_total = 0;
        unschedule(schedule_selector(MenuOptionMail::initMail));
    }
}

void MenuOptionMail::addRow(const MailData& mail) {
    MenuOptionMailCell* row = MenuOptionMailCell::createPage();
    if (!row) return;
    _list->addObjectWithMotion(row, kRowSlide, Vec2(kRowOffset, 0.f));
    _list->manageButton(row->_delete_button);
    _list->manageButton(row->_row_button);
    row->setDate(mail);
    // The buttons are the row's own children, so the captured row is there whenever one of them
    // fires. Both exist, as createPage gives no row without them.
    row->_row_button->setReleasedCallBack([this, row] { lookMail(row); });
    row->_delete_button->setReleasedCallBack([this, row] { deleteMail(row); });
}

void MenuOptionMail::onMessageButton() {
    _notice_tab->unlockButton();
    _message_tab->lockButton();
    rebuildMailList();
}

int MenuOptionMail::noticeScrollArea(float headingHeight, float bodyHeight) {
    // A heading of 40 and a body of 400 make 500 with the margins, so the result is 106. A body of
    // 294 makes exactly 394, which fits and gives -1. An extent of 394.5 is cut to 0, which still
    // counts as too long.
    const float extent = bodyHeight + headingHeight + kNoticeMargins;
    return extent > kListHeight ? static_cast<int>(extent - kListHeight) : -1;
}

void MenuOptionMail::onNoticeButton() {
    _notice_tab->lockButton();
    _message_tab->unlockButton();
    // Stopped before the list is replaced, or the next tick would add mail rows to the notice.
    unschedule(schedule_selector(MenuOptionMail::initMail));
    if (!_panel) return;
    // The labels stand at x 315, which a rest at -315 cancels, so they are centred on the list.
    replaceList(-315, 166);
    const std::vector<SystemNotice>& notices = UserInfo::getInstance()->_notices;
    // Without a notice the tab shows the empty list.
    if (!_list || notices.empty()) return;

    const SystemNotice& notice = notices.front();
    engine::Label* heading = noticeLabel(notice.title, 32.f);
    if (!heading) return;
    heading->setColor(kTitleColour);
    heading->setAlignment(engine::TextHAlignment::Center);
    _list->addObject(heading);
    const float headingHeight = heading->getContentSize().height;
    // The row spacing of 95 does not suit a heading that may wrap, so the list gets a new one
    // before the body is added: a heading 64.5 high gives 64 + 10 = 74.
    _list->setUp(kListHalfWidth, kListHalfHeight, false, static_cast<int>(headingHeight) + kNoticeGap);

    engine::Label* body = noticeLabel(notice.content, 24.f);
    if (!body) return;
    _list->addObject(body);
    const int area = noticeScrollArea(headingHeight, body->getContentSize().height);
    // Zero is a valid extent here; only -1 leaves the list as it is.
    if (area >= 0) _list->forceSetScrollArea(area);
}

// --- reading a mail ------------------------------------------------------------

void MenuOptionMail::lookMail(engine::Node* row) {
    askForRow(this, row, &UserInfo::lookMail, &MenuOptionMail::lookMailSuccess);
}

void MenuOptionMail::lookMailSuccess(std::string text) {
    LoadingMask::hideLoading();
    // Kept in a variable because data below refers into it.
    const ServerReply reply(text.c_str());
    // On any other code the list stays as it is, so the row can be pressed again.
    if (reply.code() != 1) {
        UserInfo::getInstance()->pushReconect();
        return;
    }
    // Members of another kind read as empty texts and 0: the mail opens
    // with what there is.
    const rapidjson::Value& data = reply.data();
    onShowMailButton(MailDetailedData(ServerReply::intAt(data, "id"), ServerReply::textAt(data, "title"),
                                      ServerReply::textAt(data, "content"), ServerReply::intAt(data, "status"),
                                      ServerReply::textAt(data, "other")));
}

void MenuOptionMail::onShowMailButton(MailDetailedData detail) {
    // The view is set only while the tabs and the OK button are, so this one test covers them too.
    if (!_mail_view) return;
    // Both tabs refuse presses while the notice tab keeps its unselected look.
    _notice_tab->setFrameLocked(kNoticeTabNormal);
    // The message tab needs no lock here: rows are shown while it is selected, and the selected
    // tab is already locked.
    _notice_tab->lockButton();
    if (_list) {
        _list->setVisible(false);
        _list->lockControl();
        // The list goes from x 315 to -335 and is not moved back, since returning from the mail
        // builds a new one in the usual place. A filler still running goes on adding rows to this
        // one out of sight.
        _list->setPositionX(_list->getPositionX() - 650.f);
    }
    _ok_button->setVisible(false);
    _ok_button->lockButton();
    _mail_view->setData(std::move(detail));
    // The view is filled while off the panel and then appears at once. Its slide out from an
    // earlier mail has to be stopped first, or it would carry the view away again.
    _mail_view->stopAllActions();
    _mail_view->setPositionX(0.f);
}

void MenuOptionMail::onShowMailListButton(engine::Node* node) {
    auto* view = dynamic_cast<MenuOptionMaillayer*>(node);
    if (!view) return;
    // Gives the notice tab its selected look back for the next time it is chosen; while a mail was
    // open the locked picture was the unselected one.
    _notice_tab->setFrameLocked(kNoticeTabSelected);
    _notice_tab->unlockButton();
    _ok_button->setVisible(true);
    _ok_button->unlockButton();
    view->stopAllActions();
    // setData only adds boxes, so it relies on this to find the panel empty for the next mail.
    if (view->_attachment_panel) view->_attachment_panel->removeAllChildrenWithCleanup(true);
    view->runAction(engine::EaseSineIn::create(engine::MoveTo::create(kSlide, Vec2(kViewHiddenX, 0.f))));
    // Recorded ahead of the rebuild, because the filler takes each row's state from the profile's
    // records.
    UserInfo::getInstance()->updateMailByType(_current_mail_id, 1, 0);
    rebuildMailList();
}

// --- claiming --------------------------------------------------------------------

void MenuOptionMail::recivedMail(engine::Node* node) {
    auto* view = dynamic_cast<MenuOptionMaillayer*>(node);
    if (!view) return;
    engine::NodeHandle<MenuOptionMail> self(this);
    // The view has a handle of its own, and the result is shown only if both nodes are still there
    // when the callback comes.
    engine::NodeHandle<MenuOptionMaillayer> shown(view);
    // The profile hides the overlay itself and calls back only on success.
    UserInfo::getInstance()->recivedMail(view->_mail_id, [self, shown] {
        MenuOptionMail* mailbox = self.get();
        MenuOptionMaillayer* view = shown.get();
        if (mailbox && view) mailbox->recivedMailSuccess(view);
    });
}

void MenuOptionMail::recivedMailSuccess(MenuOptionMaillayer* view) {
    UserInfo* profile = UserInfo::getInstance();
    profile->updateMailByType(_current_mail_id, 1, 1);
    // This counts each entry of the attachment text, while the rewards below are only those with a
    // picture. Three entries, one of an unknown type, give n = 3 and a box with two rewards.
    const int n = view->attachmentCount();
    // The reward box shows the slots the view filled, in list order; none
    // filled, no box. Four or more attachments never show one.
    const std::vector<MenuOptionMaillayer::Reward> rewards = view->takeRewards();
    if (n >= 1 && n <= MenuOptionMaillayer::kRewardSlots) {
        // The vector owns the frames until the method ends, so the plain pointers handed over stay
        // valid during the call.
        switch (rewards.size()) {
        case 1: TheMessageBox::pushItem(rewards[0].frame.get(), rewards[0].count); break;
        case 2:
            TheMessageBox::pushItem(rewards[0].frame.get(), rewards[0].count, rewards[1].frame.get(),
                                    rewards[1].count);
            break;
        case 3:
            TheMessageBox::pushItem(rewards[0].frame.get(), rewards[0].count, rewards[1].frame.get(),
                                    rewards[1].count, rewards[2].frame.get(), rewards[2].count);
            break;
        default: break;
        }
    }
    // Keeps the same mail from being claimed again from this view.
    if (view->_receive_button) view->_receive_button->lockButton();
    // Asked after the record was updated, so the check sees this mail as received. There may be no
    // menu scene, hence the test.
    if (MenuScene* menu = MenuScene::getInstance()) menu->checkMailButton();
    profile->AutoUpdata();
}

// --- deleting --------------------------------------------------------------------

void MenuOptionMail::deleteMail(engine::Node* row) {
    askForRow(this, row, &UserInfo::deletedMail, &MenuOptionMail::deleteMailSuccess);
}

void MenuOptionMail::deleteMailSuccess(std::string text) {
    LoadingMask::hideLoading();
    UserInfo* profile = UserInfo::getInstance();
    const int code = ServerReply(text.c_str()).code();
    // Code 0 leaves at once, keeping the current id and not asking the menu to check its button;
    // the other codes go on to both steps.
    if (code == 0) {
        profile->pushReconect();
        return;
    }
    if (code == 1) {
        // A deleted mail is marked with the same 1, 1 as a claimed one, and the filler leaves it
        // out because it passes over received mails.
        profile->updateMailByType(_current_mail_id, 1, 1);
        rebuildMailList();
    } else {
        profile->pushReconect();
    }
    // Cleared only now, as the update above still needs the id.
    _current_mail_id = -1;
    if (MenuScene* menu = MenuScene::getInstance()) menu->checkMailButton();
}
