#pragma once
// Files the game reads and writes: a read-only asset root (several search
// roots allowed, searched in order) and one writable directory, both set by
// the host. The writable path always ends with '/', because the game
// appends file names to it directly; it is made absolute and created
// (with its parents) when missing.
//
// Asset names are relative ("Tables/static_table_weapon.csv") and are
// looked up in the search roots only. A name with a ".." component, or an
// absolute name outside the writable directory and the search roots, is
// refused: one warning line (tag "files") and an empty result. Absolute
// paths inside the writable directory are accepted (the game builds those
// from getWritablePath()), and so are absolute paths inside a search root,
// so that what fullPathForFilename returns can be read back.
//
// A missing file is not an error: the lookups just give false or empty.
//
// Threads: set the roots and the writable path before workers start; from
// then on every lookup and read is safe from any thread (reads share no
// scratch state and change nothing).

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// True when a '/'-separated name has a ".." component.
bool hasDotDotComponent(const std::string& name);

class FileUtils {
public:
    static FileUtils* getInstance();

    void setSearchPaths(const std::vector<std::string>& roots);
    void addSearchPath(const std::string& root);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }
    // Created when missing; false (and an error line) when it cannot be.
    bool setWritablePath(const std::string& dir);
    const std::string& getWritablePath() const { return _writablePath; }

    // Full path of an asset (first root that has it) or of a path inside the
    // writable directory; empty when missing or refused.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Whole file as text / bytes; empty when missing or refused.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;

    // True when the name may be looked up at all (no "..", not absolute
    // outside the writable directory and the roots). Says nothing in the log.
    bool isSafeName(const std::string& name) const;

    // Replaces the file at fullPath (inside the writable directory; its
    // folder must exist) with bytes, so that a reader sees either the old
    // or the new contents, never a part: a temporary file in the same
    // folder is written, synced, given the mode and renamed over the
    // target. The temporary file is private (0600) from its creation.
    // False (and an error line naming the path) on any failure; the old
    // file is then untouched and no temporary file is left behind. Inside
    // an open WriteGroup (below) the file is only staged.
    bool writeFileAtomically(const std::string& fullPath, const std::string& bytes,
                             unsigned mode = 0644) const;

    // A group of atomic replaces in one folder that share their syncs, for a
    // save of many files at once. While a group is open on a thread,
    // writeFileAtomically on that thread for a file directly inside the
    // group's folder only stages the file: its temporary is written, given
    // its mode and sent on its way to the disk, and the call says whether
    // that worked; the target is not touched yet, so readers still see the
    // old file. commit() then syncs every staged temporary (a few at once,
    // on short-lived threads), renames each over its target in the order
    // they were first staged, and syncs the folder once. Every target is
    // whole, old or new, at every moment: a kill leaves old targets and
    // temporaries that removeAtomicTemporaries takes away at the next
    // launch. A target staged again takes the place of its first staging.
    // Writes to other folders and from other threads go ahead at once, as
    // outside a group. Groups do not nest: one opened while another is open
    // on the thread stages nothing and commits nothing (its commit says
    // true), and the outer group keeps the files.
    //
    // Only for writes that nothing reads or relies on before the commit.
    class WriteGroup {
    public:
        // The folder defaults to the writable directory.
        explicit WriteGroup(const std::string& folder = std::string());
        ~WriteGroup();  // without commit: the staged temporaries go, no target changes
        WriteGroup(const WriteGroup&) = delete;
        WriteGroup& operator=(const WriteGroup&) = delete;

        // True when every write of the group was staged and every staged
        // file replaced its target. A file that failed keeps its old target
        // (one error line names it) and leaves no temporary; the others are
        // still replaced. The group is then empty and closed.
        bool commit();

    private:
        friend class FileUtils;
        struct Staged {
            std::string target;
            std::string temp;
            int fd = -1;  // open until the commit syncs it; -1 once synced early
        };
        bool stage(const std::string& target, std::string temp, int fd);
        // Syncs and closes the temporaries still open; per staged file,
        // whether it is whole on the disk (one that is not is gone).
        std::vector<char> syncStaged();
        void discard();

        std::string _folder;
        std::vector<Staged> _staged;
        bool _active = false;
        bool _failed = false;  // a write of the group could not be staged
    };

    // Whether a file name (without folder) is one that writeFileAtomically
    // gives its temporary files: "." + target name + ".tmp-" + six letters
    // or digits.
    static bool isAtomicTemporaryName(const std::string& fileName);
    // Removes the temporary files that writeFileAtomically leaves when the
    // process is killed before its rename: plain files of exactly that name
    // pattern, directly inside the writable directory (nothing else, no
    // sub-folder). Returns how many went; each failure is logged.
    int removeAtomicTemporaries() const;

private:
    FileUtils() = default;
    // The full path to open for name, or empty; logs a refusal when asked.
    std::string resolve(const std::string& name, bool logRefusal) const;
    bool readWhole(const std::string& name, std::string& out) const;

    std::vector<std::string> _searchPaths;
    std::string _writablePath;
};

}  // namespace engine
