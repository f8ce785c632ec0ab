#include "battle/BattleRunningData.h"

#include <string>
#include <vector>

#include "data/ChapterInfo.h"
#include "data/LevelInfo.h"
#include "engine/Log.h"

BattleRunningData BattleRunningData::data;
float BattleRunningData::_most_power_m = 0;
float BattleRunningData::_most_power_s = 0;
float BattleRunningData::_most_power_r = 0;
float BattleRunningData::_most_power_b = 0;

namespace {

// The level's table row. An id the table lacks reads the first row, as
// every table lookup does; say so, since its type then decides the map.
LevelInfo levelRow(int levelId) {
    if (!LevelInfo::infoList.empty() && LevelInfo::searchMap.count(levelId) == 0)
        engine::logWarning("battle", "level " + std::to_string(levelId) +
                                         " is not in the level table: its type is taken from the first row");
    return LevelInfo::getInfoById(levelId);
}

}  // namespace

void BattleRunningData::readLevelNumber() {
    std::vector<int> chapters;
    ChapterInfo::getAllId(chapters);
    if (chapters.empty()) {
        engine::logWarning("battle", "no chapters to number the levels by: the numbering stays as it was");
        return;
    }
    int number = 0;
    for (int id : chapters) {
        ++number;
        const ChapterInfo chapter = ChapterInfo::getInfoById(id);
        for (int level : chapter.levelNormal) normalChapterOf[level] = number;
        for (int level : chapter.levelElite) eliteChapterOf[level] = number;
    }
}

void BattleRunningData::setLevel(int levelId) {
    const int type = levelRow(levelId).type;
    if (type == 0)
        chapterNumber = normalChapterOf[levelId];
    else if (type == 1)
        chapterNumber = eliteChapterOf[levelId];
}

int BattleRunningData::getPlayableChapterIdx(int levelId) {
    const int type = levelRow(levelId).type;
    return (type == 0 ? normalChapterOf[levelId] : eliteChapterOf[levelId]) - 1;
}
