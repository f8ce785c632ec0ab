#pragma once
// A full-screen page of the menu. The menu layer holds one at a time in its
// page container and swaps them only through MenuScene::replacePage:
//
//   PageIn   once, right after the page was added to the container;
//   PageOut  once when the page is to be replaced, 0.3 s before the
//            container drops it (again for each request that comes in
//            during that wait).
//
// Pages override them with their entry and exit animations. A page belongs
// to the page container and goes when the container drops it.

#include <functional>

#include "engine/Node.h"

class MenuPage : public engine::Node {
public:
    virtual void PageIn() {}
    virtual void PageOut() {}

protected:
    MenuPage() = default;
    ~MenuPage() override = default;
};

// Builds a new autoreleased page, or null when it cannot: a page class's
// static create or createPage, with its tab or difficulty bound.
using PageFactory = std::function<MenuPage*()>;

// For the factories of pages and popups still to come: logs, once per
// process and class, that the class is not built yet ("menu: NAME is not
// built yet").
void sayNotBuiltYet(const char* className);
