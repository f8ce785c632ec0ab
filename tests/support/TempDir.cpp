/*
 * Makes and removes a test's scratch directory and moves whole files in and out as raw bytes. Both
 * write overloads end in one helper that reports failure as false, while a directory that cannot
 * be made throws.
 */
#include "support/TempDir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace holdline_test {

namespace fs = std::filesystem;

namespace {

bool writeBytes(const fs::path& path, const char* data, size_t size) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, std::streamsize(size));
    // Flushing here brings a late write error into the result, which the destructor would swallow.
    // A failed open also ends as false, since the stream stays failed.
    return bool(out.flush());
}

}  // namespace

bool writeFile(const fs::path& path, const std::string& bytes) { return writeBytes(path, bytes.data(), bytes.size()); }

bool writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    return writeBytes(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TempDir::TempDir(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp fills in the six X's inside this buffer, so afterwards pattern is the real name.
    if (mkdtemp(&pattern[0]) == nullptr)
        throw std::runtime_error("cannot make a temporary directory " + pattern + ": " + std::strerror(errno));
    _path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(_path, ec);
}

}  // namespace holdline_test
