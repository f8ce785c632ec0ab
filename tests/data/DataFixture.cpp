/*
 * Gives each data test its own folders and points the engine's file lookup at them. SetUp must run
 * before a test reads or writes through DataController, and the helpers then work on the same
 * folders directly, past the code under test. The captured log is searched afterwards for what was
 * reported.
 */
#include "data/DataFixture.h"

#include "data/DataController.h"
#include "engine/FileUtils.h"

namespace fs = std::filesystem;

void DataFixture::SetUp() {
    fs::create_directories(assets);
    engine::FileUtils::getInstance()->setSearchPaths({assets.string()});
    ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath(data.string()));
}

void DataFixture::TearDown() {
    // A test may have set its own clock, and both settings are process-wide, so they would leak
    // into the next test.
    DataController::setTimeSourceForTests(nullptr);
    engine::FileUtils::getInstance()->setSearchPaths({});
}

void DataFixture::writeAsset(const std::string& name, const std::string& bytes) const {
    holdline_test::writeFile(assets / name, bytes);
}

void DataFixture::writeData(const std::string& name, const std::string& bytes) const {
    holdline_test::writeFile(data / name, bytes);
}

std::string DataFixture::readData(const std::string& name) const { return holdline_test::readFile(data / name); }

bool DataFixture::dataExists(const std::string& name) const { return fs::exists(data / name); }

size_t DataFixture::problemsMentioning(const std::string& part) {
    // A message counts once, however often it holds part.
    size_t n = 0;
    for (const std::string& message : _log.messages(engine::LogLevel::Warning, "data"))
        if (message.find(part) != std::string::npos) ++n;
    for (const std::string& message : _log.messages(engine::LogLevel::Error, "data"))
        if (message.find(part) != std::string::npos) ++n;
    return n;
}

std::vector<std::string> DataFixture::logLines() {
    std::vector<std::string> out;
    for (const holdline_test::LogCapture::Line& line : _log.all()) out.push_back(line.tag + ": " + line.message);
    return out;
}
