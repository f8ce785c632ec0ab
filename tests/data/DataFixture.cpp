#include "data/DataFixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "data/DataController.h"
#include "engine/FileUtils.h"

namespace fs = std::filesystem;

void DataFixture::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "holdline-data-XXXXXX").string();
    ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
    tmp = pattern;
    assets = tmp / "assets";
    data = tmp / "data";
    fs::create_directories(assets);
    _previousSink = engine::setLogSink([this](engine::LogLevel level, const std::string& tag, const std::string& m) {
        std::lock_guard<std::mutex> lock(_linesMutex);
        _lines.push_back({level, tag + ": " + m});
    });
    engine::FileUtils::getInstance()->setSearchPaths({assets.string()});
    ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath(data.string()));
}

void DataFixture::TearDown() {
    DataController::setTimeSourceForTests(nullptr);
    engine::setLogSink(_previousSink);
    engine::FileUtils::getInstance()->setSearchPaths({});
    std::error_code ec;
    fs::remove_all(tmp, ec);
}

void DataFixture::writeAsset(const std::string& name, const std::string& bytes) const {
    fs::create_directories((assets / name).parent_path());
    std::ofstream(assets / name, std::ios::binary) << bytes;
}

void DataFixture::writeData(const std::string& name, const std::string& bytes) const {
    std::ofstream(data / name, std::ios::binary) << bytes;
}

std::string DataFixture::readData(const std::string& name) const {
    std::ifstream in(data / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool DataFixture::dataExists(const std::string& name) const { return fs::exists(data / name); }

size_t DataFixture::problemsMentioning(const std::string& part) {
    std::lock_guard<std::mutex> lock(_linesMutex);
    size_t n = 0;
    for (const auto& line : _lines)
        if (line.first != engine::LogLevel::Info && line.second.rfind("data: ", 0) == 0 &&
            line.second.find(part) != std::string::npos)
            ++n;
    return n;
}

std::vector<std::string> DataFixture::logLines() {
    std::lock_guard<std::mutex> lock(_linesMutex);
    std::vector<std::string> out;
    for (const auto& line : _lines) out.push_back(line.second);
    return out;
}
