// Every include of the sources points down the layers. The layers, lowest
// first, and what a file of each may include besides its own folder:
//
//   engine                                 nothing of the game
//   host  data                             engine
//   app (its services)  tools              the layers below
//   profile  ui                            the layers below, not each other
//   enemies  weapons  bosses               the layers below and each other
//   battle  menu  barracks  tasks  login   the layers below and each other
//                                          (the scenes lead into each other)
//   the start: host/main.cpp, app/AppDelegate, app/AppProfileScreens
//                                          everything; nothing includes them
//                                          but the start itself
//
// The battle's data headers (its set-up, running data, wave reader and
// weapon rows) are read from below: the profile writes the battle set-up
// and the battle world reads the running data. The running data itself
// includes no weapon; the guns hand it their shot records.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Layer {
    std::vector<std::string> folders;
    bool peersMayMeet;  // the folders of the layer include each other
};

const std::vector<Layer> kLayers = {
    {{"engine"}, false},
    {{"host", "data"}, false},
    {{"app", "tools"}, false},
    {{"profile", "ui"}, false},
    {{"enemies", "weapons", "bosses"}, true},
    {{"battle", "menu", "barracks", "tasks", "login"}, true},
};
const int kStartLayer = static_cast<int>(kLayers.size());

// Files by their path without extension: the start, above every layer.
const std::set<std::string> kStart = {"host/main", "app/AppDelegate", "app/AppProfileScreens"};
// Headers that count, as included, as low as the app's services.
const std::set<std::string> kReadFromBelow = {"battle/BattleData.h", "battle/BattleRunningData.h",
                                              "battle/BattleWave.h", "battle/WeaponData.h"};
const int kReadFromBelowLayer = 2;
// Files (path without extension) kept from folders their layer would allow.
const std::map<std::string, std::set<std::string>> kKeptFrom = {{"battle/BattleRunningData", {"weapons"}}};

int layerOfFolder(const std::string& folder) {
    for (size_t i = 0; i < kLayers.size(); ++i)
        for (const std::string& f : kLayers[i].folders)
            if (f == folder) return static_cast<int>(i);
    return -1;
}

std::string folderOf(const std::string& path) { return path.substr(0, path.find('/')); }

std::string withoutExtension(const std::string& path) { return path.substr(0, path.rfind('.')); }

// The layer of a source file as an includer.
int layerOfSource(const std::string& path) {
    if (kStart.count(withoutExtension(path))) return kStartLayer;
    return layerOfFolder(folderOf(path));
}

// The layer of an included file, or -1 for a path that does not start at
// the source root's folders.
int layerOfTarget(const std::string& path) {
    if (kStart.count(withoutExtension(path))) return kStartLayer;
    if (kReadFromBelow.count(path)) return kReadFromBelowLayer;
    return layerOfFolder(folderOf(path));
}

// Why the include points the wrong way, or empty when it is fine.
std::string fault(const std::string& source, const std::string& target) {
    const int from = layerOfSource(source);
    const int to = layerOfTarget(target);
    if (to < 0) return "is not a path from the source root";
    const auto kept = kKeptFrom.find(withoutExtension(source));
    if (kept != kKeptFrom.end() && kept->second.count(folderOf(target))) return "is kept from this file";
    if (folderOf(source) == folderOf(target) && to != kStartLayer) return {};
    if (to < from) return {};
    if (to == from && from < kStartLayer && kLayers[from].peersMayMeet) return {};
    if (to == from && from == kStartLayer) return {};
    return to == from ? "is a peer this layer does not include" : "is above the file's layer";
}

// "file:line: target why" for every include that points the wrong way
// among the layers' folders under root, sorted. Quoted and angled includes
// are both read; angled ones outside the root's folders are the system's.
std::vector<std::string> wrongIncludes(const fs::path& root) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> found;
    for (const Layer& layer : kLayers) {
        for (const std::string& folder : layer.folders) {
            if (!fs::is_directory(root / folder)) continue;
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
                const std::string ext = entry.path().extension().string();
                if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".c")) continue;
                const std::string source = fs::relative(entry.path(), root).generic_string();
                std::ifstream in(entry.path());
                std::string line;
                bool inComment = false;  // a block comment opened at the start of a line
                for (int number = 1; std::getline(in, line); ++number) {
                    const size_t first = line.find_first_not_of(" \t");
                    if (inComment || (first != std::string::npos && line.compare(first, 2, "/*") == 0)) {
                        inComment = line.find("*/", inComment ? 0 : first + 2) == std::string::npos;
                        continue;
                    }
                    std::smatch m;
                    if (!std::regex_search(line, m, kInclude)) continue;
                    const std::string target = m[2];
                    if (m[1] == "<" && layerOfTarget(target) < 0) continue;
                    const std::string why = fault(source, target);
                    if (!why.empty()) found.push_back(source + ":" + std::to_string(number) + ": " + target + " " + why);
                }
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "  " + line + "\n";
    return text;
}

TEST(Layers, EveryIncludeOfTheSourcesPointsDown) {
    const fs::path root = HOLDLINE_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(root / "engine")) << root;
    const std::vector<std::string> found = wrongIncludes(root);
    EXPECT_TRUE(found.empty()) << "includes that point up or sideways:\n" << joined(found);
}

TEST(Layers, PlantedIncludesAreJudgedByTheirLayers) {
    struct Case {
        const char* file;
        const char* line;
        bool wrong;
    };
    const Case cases[] = {
        {"engine/Node.cpp", "#include \"data/DataController.h\"", true},
        {"engine/Node.cpp", "#include \"engine/Ref.h\"", false},
        {"engine/Node.cpp", "#include <vector>", false},
        {"data/LevelInfo.cpp", "#include \"host/Bridge.h\"", true},
        {"profile/UserInfoShop.cpp", "#include \"ui/LoadingMask.h\"", true},
        {"profile/UserInfoShop.cpp", "  #  include \"ui/LoadingMask.h\"", true},
        {"profile/UserInfoShop.cpp", "#include <ui/LoadingMask.h>", true},
        {"profile/UserInfoShop.cpp", "#include \"../ui/LoadingMask.h\"", true},
        {"profile/UserInfoShop.cpp", "// #include \"ui/LoadingMask.h\"", false},
        {"profile/UserInfoShop.cpp", "/*\n#include \"ui/LoadingMask.h\"\n*/", false},
        {"profile/UserInfoMail.h", "#include \"menu/MenuScene.h\"", true},
        {"profile/UserInfoLogin.cpp", "#include \"login/ReLoginScene.h\"", true},
        {"profile/UserInfo.cpp", "#include \"battle/BattleScene.h\"", true},
        {"profile/UserInfoSetup.cpp", "#include \"battle/BattleRunningData.h\"", false},
        {"profile/UserInfo.h", "#include \"app/MessageSender.h\"", false},
        {"profile/UserInfo.h", "#include \"app/AppProfileScreens.h\"", true},
        {"ui/ScrollHolder.cpp", "#include \"profile/ProfileText.h\"", true},
        {"ui/ClickButton.cpp", "#include \"app/SoundFunctions.h\"", false},
        {"app/SystemTools.cpp", "#include \"app/AppDelegate.h\"", true},
        {"app/SystemTools.cpp", "#include \"profile/UserInfo.h\"", true},
        {"app/AppDelegate.cpp", "#include \"login/HealthTipScene.h\"", false},
        {"app/AppProfileScreens.cpp", "#include \"menu/MenuScene.h\"", false},
        {"host/main.cpp", "#include \"app/AppDelegate.h\"", false},
        {"host/DesktopHost.cpp", "#include \"app/AppDelegate.h\"", true},
        {"weapons/GUN.cpp", "#include \"battle/BattleRunningData.h\"", false},
        {"weapons/GUN.cpp", "#include \"enemies/NPC.h\"", false},
        {"enemies/NPC.cpp", "#include \"battle/GamePlayUI.h\"", true},
        {"enemies/NPC.cpp", "#include \"menu/MenuScene.h\"", true},
        {"battle/BattleRunningData.cpp", "#include \"weapons/GUN.h\"", true},
        {"battle/BattleRunningData.h", "#include \"weapons/GunShoot.h\"", true},
        {"battle/BattleScene.cpp", "#include \"weapons/GUN.h\"", false},
        {"battle/GamePauseUI.cpp", "#include \"menu/MenuScene.h\"", false},
        {"menu/MenuScene.cpp", "#include \"profile/UserInfo.h\"", false},
        {"tasks/MenuTaskPage.cpp", "#include \"app/AppDelegate.h\"", true},
    };
    for (const Case& c : cases) {
        holdline_test::TempDir root("layers_test");
        ASSERT_TRUE(root.write(c.file, std::string("// planted\n") + c.line + "\n"));
        const std::vector<std::string> found = wrongIncludes(root.path());
        if (c.wrong) {
            ASSERT_EQ(found.size(), 1u) << c.file << " with " << c.line << "\n" << joined(found);
            EXPECT_EQ(found[0].rfind(std::string(c.file) + ":2: ", 0), 0u) << found[0];
        } else {
            EXPECT_TRUE(found.empty()) << c.file << " with " << c.line << "\n" << joined(found);
        }
    }
}

}  // namespace
