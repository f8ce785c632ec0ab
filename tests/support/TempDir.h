#pragma once
// A fresh temporary directory for one test, removed with everything in it
// when the object goes. Making it fails the test (by exception) rather than
// handing out a shared or missing folder.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace holdline_test {

// Writes `bytes` to `path`, making the parent folders; false if it cannot.
bool writeFile(const std::filesystem::path& path, const std::string& bytes);
bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
// The whole file, or an empty string if it cannot be read.
std::string readFile(const std::filesystem::path& path);

class TempDir {
public:
    // The folder's name starts with `prefix` (which should name the test file).
    explicit TempDir(const std::string& prefix = "holdline");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::string string() const { return _path.string(); }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return _path / relative; }

    // Relative names are taken inside the folder.
    bool write(const std::filesystem::path& relative, const std::string& bytes) const {
        return writeFile(_path / relative, bytes);
    }
    bool write(const std::filesystem::path& relative, const std::vector<uint8_t>& bytes) const {
        return writeFile(_path / relative, bytes);
    }
    std::string read(const std::filesystem::path& relative) const { return readFile(_path / relative); }

private:
    std::filesystem::path _path;
};

}  // namespace holdline_test
