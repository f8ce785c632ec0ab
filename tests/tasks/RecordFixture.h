#pragma once
// The record tab over a running menu (TasksFixture), with the atlases the
// options page loads for it, a small enemy table and weapon table, and a
// profile without battles, kills or rankings. The tab is built into the
// menu's page container as the options page's record layer holds it.

#include <string>
#include <vector>

#include "TasksFixture.h"
#include "tasks/MenuOptionPageRecord.h"
#include "ui/ScrollHolder.h"

namespace tasks_test {

class RecordFixture : public TasksFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A weapon table row in file form: id, picture, type and level.
    static std::string weaponRow(int id, const std::string& image, int type, int level);
    // An enemy table row in file form: id, picture and point.
    static std::string enemyRow(int id, const std::string& image, int point);

    MenuOptionPageRecord* buildTab();
    // The rows a list holds, in slot order.
    template <class Row>
    static std::vector<Row*> rowsOf(const ScrollHolder* list) {
        std::vector<Row*> rows;
        if (!list || !list->getContentNode()) return rows;
        for (engine::Node* child : list->getContentNode()->getChildren())
            if (auto* row = dynamic_cast<Row*>(child)) rows.push_back(row);
        return rows;
    }

    static std::string text(const char* id);

    MenuOptionPageRecord* tab = nullptr;
};

}  // namespace tasks_test
