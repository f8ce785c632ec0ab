/*
 * Adds a short scale animation to a number view whenever a different number is set.
 */
#include "ui/ComboView.h"

#include "engine/ActionInterval.h"

using namespace engine;

namespace {
constexpr float kPopSeconds = 0.06f;
}

ComboView* ComboView::create(const std::vector<SpriteFrame*>& frames) {
    return static_cast<ComboView*>(finish(new ComboView, frames));
}

ComboView* ComboView::create(const std::vector<std::string>& frameNames) {
    return static_cast<ComboView*>(finish(new ComboView, frameNames));
}

void ComboView::setNumber(int number) {
    // Setting the same number again must not pop, so callers may repeat it freely.
    if (number == _shownNumber) return;
    setScale(0.5f);
    runAction(ScaleTo::create(kPopSeconds, 1.f));
    NumberView::setNumber(number);
}
