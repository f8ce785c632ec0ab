#pragma once
// The built sample package of the benchmarks: $HOLDLINE_BUILD_DIR/assets,
// else next to the program (build/assets).

#include <cstdlib>
#include <filesystem>
#include <system_error>

inline std::filesystem::path packageDir() {
    namespace fs = std::filesystem;
    if (const char* build = std::getenv("HOLDLINE_BUILD_DIR")) return fs::path(build) / "assets";
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return (error ? fs::current_path() : self.parent_path()) / "assets";
}
