#pragma once
// Files the game reads and writes: a read-only asset root (several search
// roots allowed, searched in order) and one writable directory, both set by
// the host. The writable path always ends with '/', because the game
// appends file names to it directly.
//
// Asset names are relative ("Tables/static_table_weapon.csv"). A name with
// a ".." component, or an absolute name, is refused for asset lookups: a
// clear log line and an empty result. Absolute paths are accepted only
// where they point into the writable directory (the game builds those from
// getWritablePath()).

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    void setSearchPaths(const std::vector<std::string>& roots);
    void addSearchPath(const std::string& root);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }
    void setWritablePath(const std::string& dir);  // created when missing
    const std::string& getWritablePath() const { return _writablePath; }

    // Full path of an asset (first root that has it) or of a path inside the
    // writable directory; empty when missing or refused.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Whole file as text / bytes; empty when missing or refused.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;

    // True when the name may be looked up at all (no "..", not absolute
    // outside the writable directory).
    bool isSafeName(const std::string& name) const;

private:
    FileUtils() = default;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
};

}  // namespace engine
