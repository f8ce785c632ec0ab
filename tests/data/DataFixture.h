#pragma once
// A fresh asset root and writable directory for each test, and the log
// lines said meanwhile.

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"

class DataFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Files under the asset root / the writable directory.
    void writeAsset(const std::string& name, const std::string& bytes) const;
    void writeData(const std::string& name, const std::string& bytes) const;
    std::string readData(const std::string& name) const;
    bool dataExists(const std::string& name) const;

    // Log lines (tag "data") of warning or error level that contain part.
    size_t problemsMentioning(const std::string& part);
    std::vector<std::string> logLines();

    std::filesystem::path tmp;
    std::filesystem::path assets;
    std::filesystem::path data;

private:
    engine::LogSink _previousSink;
    std::mutex _linesMutex;
    std::vector<std::pair<engine::LogLevel, std::string>> _lines;
};
