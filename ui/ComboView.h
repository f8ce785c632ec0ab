#pragma once
// A number view that pops each time its number changes: the view jumps to
// half size and grows back to full size over 0.06 s (a pop still running
// is not stopped). The battle HUD's combo counter.

#include <string>
#include <vector>

#include "ui/NumberView.h"

class ComboView : public NumberView {
public:
    static ComboView* create(const std::vector<engine::SpriteFrame*>& frames);
    static ComboView* create(const std::vector<std::string>& frameNames);

    void setNumber(int number) override;

protected:
    ComboView() = default;
};
