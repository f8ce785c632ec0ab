#pragma once
// A fresh asset root and writable directory for each test, and the log
// lines said meanwhile.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TempDir.h"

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
    // Every line, info lines too, as "tag: message".
    std::vector<std::string> logLines();

    holdline_test::TempDir tmp{"holdline-data"};
    std::filesystem::path assets = tmp / "assets";
    std::filesystem::path data = tmp / "data";

private:
    holdline_test::LogCapture _log;
};
