// The account tab, both panels of the binding popup and the redeem-code
// popup as the renderer draws them from the sample package over the menu.
// The pictures are kept in the build folder's artefacts for a person to
// look at.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AccountFixture.h"
#include "engine/GLRenderer.h"
#include "support/Screen.h"
#include "ui/ClickButton.h"

namespace login_test {
namespace {

class AccountPictures : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        renderer = holdline_test::openScreen("account");
        if (!renderer) GTEST_SKIP() << "no OpenGL ES context here";
    }

    // The buttons drawn where they stand, then the picture kept.
    void expectDrawnAndKeep(const std::vector<const engine::Node*>& buttons, const std::string& file) {
        step(1);
        holdline_test::expectDrawnAndKeep(*renderer, buttons, tmp.path(), file);
    }

    // Outlives the fixture's tear-down, which lets the textures go.
    std::unique_ptr<engine::GLRenderer> renderer;
};

TEST_F(AccountPictures, TheTabAndItsPopups) {
    MenuOptionPageAccount* tab = buildTab(2, "Platform_2");
    ASSERT_NE(tab, nullptr);
    step(30);
    expectDrawnAndKeep(
        {tab->_rename_button, tab->_logout_button, tab->_redeem_button, tab->_update_button, tab->_share_button},
        "account_tab.png");

    hostAccount.setAccount("A100", "2", "Host Name");
    tapNode(tab->_bind_button->isVisible() ? tab->_bind_button : tab->_rename_button);
    MenuOptionBinding* popup = binding();
    ASSERT_NE(popup, nullptr);
    // Panel 1 first, as binding shows it; then the rename panel.
    popup->viewRegister();
    popup->_holder->setPositionX(width() / 2.f);
    step(15);
    expectDrawnAndKeep({popup->_back_button, popup->_platform0_button, popup->_platform1_button},
                       "account_binding_platforms.png");
    popup->ChangeName();
    step(15);
    expectDrawnAndKeep({popup->_ok_button, popup->_cancel_button}, "account_binding_rename.png");
    popup->removeFromParent();

    tapNode(tab->_redeem_button);
    RedeemCodeCell* cell = redeem();
    ASSERT_NE(cell, nullptr);
    step(15);
    expectDrawnAndKeep({cell->_input_button, cell->_ok_button, cell->_cancel_button}, "account_redeem.png");
}

}  // namespace
}  // namespace login_test
