#pragma once
// The options page's account tab: the player's nickname and binding state
// with the rename, bind and logout buttons, the redeem-code panel, the
// profile-upload panel and the contact panel with the share button.
//
// What the host page uses:
//   createPage()      builds the tab (null when the node base fails); the
//                     host adds it to its account layer. The tab takes its
//                     frames from "UI/Menu_Option_Page", which the host
//                     loads and drops; it loads no atlas of its own.
//   onBindingButton() refreshes the nickname, the binding label and the
//                     bind button from the profile (also the binding
//                     popup's completion callback).
//   _ptag             the account tag, class-wide: "0" until an account
//                     check starts (login scene or binding popup), then
//                     "Platform_" + the host's account type. A bound
//                     account's label shows the text of that id, and the
//                     share button's frames are the tag + "_share_0.png" /
//                     "_share_1.png".
//
// The binding labels by login type: below 1 they keep "BINDING" as built;
// 2 the text of the tag, (0, 192, 255) for "Platform_2", (0, 255, 0) for
// any other tag, the bind button hidden and locked; any other type "10121"
// in red. The share button exists only when the login type is above 1 when
// the tab is built.
//
// Popups go on the menu layer: the binding popup at z 9, the redeem-code
// popup at z 10. Logout and upload ask first. Sharing asks the host and
// polls its flags every second under the loading overlay, giving up after
// the fourth tick without a result.
//
// The callbacks handed out (confirm boxes, the binding popup's completion)
// hold a weak handle: once the tab has left they do nothing. Main thread
// only.

#include <string>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

class ClickButton;

class MenuOptionPageAccount : public engine::Node {
public:
    static constexpr const char* kAtlas = "UI/Menu_Option_Page.plist";
    static constexpr const char* kAtlasTexture = "UI/Menu_Option_Page.pvr.ccz";
    static constexpr const char* kBindingText = "BINDING";
    static constexpr const char* kBoundTag = "Platform_2";
    static constexpr int kBindingZ = 9;
    static constexpr int kRedeemZ = 10;
    static constexpr float kSharePoll = 1.0f;
    // Ticks without a result before the share poll gives up.
    static constexpr int kShareTicks = 3;
    // The daily tasks a finished share advances.
    static constexpr int kShareTask = 18;
    static constexpr const char* kSharePollKey = "checkShareStep";

    static std::string _ptag;

    static MenuOptionPageAccount* createPage();
    bool init() override;
    void onExit() override;

    void onBindingButton();
    void onChangeName();
    void onBdButton();
    void onLoginButton();
    void onMailButton();
    void onUpdateButton();
    void doShare();
    void onLoginOver();
    void upDateStart();
    void checkShareStep(float unused);

    // --- the tab's nodes (owned by the scene graph; null until built) -----
    engine::Size _visible_size;
    engine::Sprite* _name_panel = nullptr;
    engine::Label* _nickname_label = nullptr;
    engine::Label* _binding_label = nullptr;
    ClickButton* _rename_button = nullptr;
    ClickButton* _bind_button = nullptr;
    ClickButton* _logout_button = nullptr;
    engine::Sprite* _redeem_panel = nullptr;
    engine::Label* _redeem_label = nullptr;
    ClickButton* _redeem_button = nullptr;
    engine::Sprite* _update_panel = nullptr;
    engine::Label* _update_label = nullptr;
    ClickButton* _update_button = nullptr;
    engine::Sprite* _contact_panel = nullptr;
    ClickButton* _share_button = nullptr;  // only for a bound account
    int _share_poll_count = 0;

protected:
    MenuOptionPageAccount() = default;
    ~MenuOptionPageAccount() override = default;

private:
    // Opens the binding popup; in rename mode on its rename panel.
    void openBinding(bool rename);
    void buildNamePanel();
    // A panel with a description and one button, as the redeem and upload
    // panels are.
    engine::Sprite* buildTextPanel(float y, const char* textId, const char* buttonStem,
                                   void (MenuOptionPageAccount::*onPress)(), engine::Label** label,
                                   ClickButton** button);
    void buildContactPanel();
};
