/*
 * Finds and reads asset files through an ordered list of root folders, and replaces files under
 * one writable folder by way of temporaries. Reads pass through resolve(), which checks the name
 * and picks the first root that has the file. A write goes to a hidden temporary beside its
 * target, is synced, then renamed over it. While a write group for the same folder is open on the
 * calling thread, writes are only staged, and commit() syncs them together before it renames any.
 * The search roots and the writable path must be set first, since every check compares against
 * them.
 */
#include "engine/FileUtils.h"

#include "engine/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

const char* kTag = "files";
// What writeFileAtomically puts between the target's name and the six
// characters that mkostemp picks.
constexpr char kTemporaryMark[] = ".tmp-";
// sizeof counts the closing NUL, so 6 - 1 = 5.
constexpr size_t kTemporaryMarkLength = sizeof kTemporaryMark - 1;
// Must match the number of X's in the template that writeFileAtomically builds, or
// isAtomicTemporaryName stops recognising its files.
const size_t kTemporaryRandomLength = 6;
// How many staged temporaries of a write group stay open for the commit's
// syncs; the ones after that are synced as they are staged.
const size_t kGroupOpenFiles = 64;
// How many of them the commit syncs at the same time.
const size_t kGroupSyncLanes = 4;

// The write group open on this thread, if any.
thread_local FileUtils::WriteGroup* t_openGroup = nullptr;

// Absolute, without "." or ".." parts, ending with '/'.
std::string normalDirectory(const std::string& dir) {
    // Works on the text alone after absolute(), so symbolic links stay as they are: with the
    // working directory /app, "data/../save" becomes "/app/save/". The closing slash is what
    // isInside relies on.
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(dir.empty() ? std::string(".") : dir, ec);
    if (ec) p = dir;
    std::string s = p.lexically_normal().string();
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

// A plain prefix test, right only because dir ends with '/': "/w/save2/x" is not inside
// "/w/save/". The folder itself does not count as inside, and an empty dir contains nothing.
bool isInside(const std::string& path, const std::string& dir) {
    return !dir.empty() && path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Keeps the slash, so "/w/a.txt" gives "/w/", which can be compared directly with a folder from
// normalDirectory.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// Removes a temporary that will not replace its target and names the step
// that failed.
void dropTemporary(const std::string& temp, const std::string& target, const char* step, int error) {
    ::unlink(temp.c_str());
    logError(kTag, std::string("cannot write ") + target + " (" + step + "): " + std::strerror(error));
}

// Syncs and closes a written temporary; on failure it goes (one error line).
bool syncAndClose(int fd, const std::string& temp, const std::string& target) {
    const char* failed = nullptr;
    if (::fsync(fd) != 0) failed = "sync";
    // Saved before close(), which may overwrite errno. The descriptor is closed even after a
    // failed sync, and the sync error is the one reported.
    int savedErrno = errno;
    if (::close(fd) != 0 && !failed) {
        failed = "close";
        savedErrno = errno;
    }
    if (!failed) return true;
    dropTemporary(temp, target, failed, savedErrno);
    return false;
}

// Makes the renames inside a folder durable.
void syncFolder(const std::string& folder) {
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the renames have already happened, so a failure here is not passed on.
    if (dirFd < 0) return;
    ::fsync(dirFd);
    ::close(dirFd);
}

// write() may take fewer bytes than asked, so the loop continues from what is done and retries
// when a signal interrupts. On false, errno still holds the cause for the caller.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool hasDotDotComponent(const std::string& name) {
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        // Compares whole parts: "a/../b" matches at its second part, while "a..b" and "..." do
        // not.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

FileUtils* FileUtils::getInstance() {
    static FileUtils* instance = new FileUtils;  // lives as long as any thread may read files
    return instance;
}

// The order given is the search order. The paths are changed and read without a lock here, so set
// them before other threads look up files.
void FileUtils::setSearchPaths(const std::vector<std::string>& roots) {
    _searchPaths.clear();
    for (const std::string& root : roots) addSearchPath(root);
}

void FileUtils::addSearchPath(const std::string& root) {
    _searchPaths.push_back(normalDirectory(root));
}

bool FileUtils::setWritablePath(const std::string& dir) {
    // Stored before the folder is created, so the new path is in force even when this returns
    // false.
    _writablePath = normalDirectory(dir);
    std::error_code ec;
    std::filesystem::create_directories(_writablePath, ec);
    if (ec || !std::filesystem::is_directory(_writablePath, ec)) {
        logError(kTag, "cannot create the writable directory " + _writablePath + ": " +
                           (ec ? ec.message() : std::string("not a directory")));
        return false;
    }
    return true;
}

bool FileUtils::isSafeName(const std::string& name) const {
    // A NUL is refused because c_str() would end there, and the system would open a shorter name
    // than the one checked. Parts of ".." are refused because they would defeat the prefix test in
    // isInside.
    if (name.empty() || name.find('\0') != std::string::npos || hasDotDotComponent(name)) return false;
    if (name[0] != '/') return true;
    if (isInside(name, _writablePath)) return true;
    for (const std::string& root : _searchPaths)
        if (isInside(name, root)) return true;
    return false;
}

std::string FileUtils::resolve(const std::string& name, bool logRefusal) const {
    if (!isSafeName(name)) {
        if (logRefusal && name.empty())
            logWarning(kTag, "refused an empty file name");
        else if (logRefusal)
            logWarning(kTag, "refused file name \"" + name + "\": it would reach outside the asset roots and the writable directory");
        return std::string();
    }
    // An absolute name is tried as it stands. A relative one is looked for under the search roots
    // only, so a file in the writable folder is found that way only if a root covers it.
    if (name[0] == '/') return isRegularFile(name) ? name : std::string();
    for (const std::string& root : _searchPaths) {
        std::string full = root + name;
        if (isRegularFile(full)) return full;
    }
    // An empty result means either refused or not found; only the refusal is logged.
    return std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const { return resolve(name, true); }

bool FileUtils::isFileExist(const std::string& name) const { return !resolve(name, true).empty(); }

bool FileUtils::readWhole(const std::string& name, std::string& out) const {
    // Cleared first, so a failed read leaves no old content behind. An empty file gives true with
    // empty output, a difference that getStringFromFile and getDataFromFile do not pass on.
    out.clear();
    std::string full = resolve(name, true);
    if (full.empty()) return false;
    int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        logError(kTag, "cannot open " + full + ": " + std::strerror(errno));
        return false;
    }
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            logError(kTag, "cannot read " + full + ": " + std::strerror(errno));
            ::close(fd);
            out.clear();
            return false;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string text;
    readWhole(name, text);
    return text;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string bytes;
    if (!readWhole(name, bytes)) return {};
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool FileUtils::writeFileAtomically(const std::string& fullPath, const std::string& bytes, unsigned mode) const {
    if (fullPath.empty() || fullPath.find('\0') != std::string::npos || hasDotDotComponent(fullPath) ||
        !isInside(fullPath, _writablePath) || fullPath.back() == '/') {
        logWarning(kTag, "refused to write \"" + fullPath + "\": only files inside the writable directory are written");
        return false;
    }
    const std::string folder = folderOf(fullPath);
    // The folders must match exactly: with a group open on "/w/", a write to "/w/sub/x" is not
    // staged but lands at once.
    WriteGroup* group = t_openGroup && t_openGroup->_folder == folder ? t_openGroup : nullptr;
    // For "/w/a.txt" the template is "/w/.a.txt.tmp-XXXXXX", and mkostemp fills in the X's in
    // place. Staying in the target's folder keeps the rename within one directory, where it
    // replaces the target in a single step.
    std::string temp = folder + "." + fullPath.substr(folder.size()) + kTemporaryMark + "XXXXXX";
    int fd = ::mkostemp(&temp[0], O_CLOEXEC);  // created 0600
    if (fd < 0) {
        logError(kTag, "cannot write " + fullPath + ": " + std::strerror(errno));
        if (group) group->_failed = true;
        return false;
    }
    const char* failed = nullptr;
    if (!writeAll(fd, bytes))
        failed = "write";
    else if (::fchmod(fd, static_cast<mode_t>(mode)) != 0)
        failed = "chmod";
    if (failed) {
        // Kept before close() can change it. Marking the group as failed makes its commit() return
        // false even though this file was never staged.
        const int savedErrno = errno;
        ::close(fd);
        dropTemporary(temp, fullPath, failed, savedErrno);
        if (group) group->_failed = true;
        return false;
    }
    if (group) {
        // The disk starts on it now; the commit waits for every file at once.
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        // The group takes over the descriptor and the temporary. True here means staged; the
        // target keeps its old content until commit().
        return group->stage(fullPath, std::move(temp), fd);
    }
    // The sync must come before the rename, or a power loss could leave the target's name on
    // content that never reached the disk.
    if (!syncAndClose(fd, temp, fullPath)) return false;
    if (::rename(temp.c_str(), fullPath.c_str()) != 0) {
        dropTemporary(temp, fullPath, "rename", errno);
        return false;
    }
    syncFolder(folder);
    return true;
}

// ---------------------------------------------------------------------------
// Write groups

FileUtils::WriteGroup::WriteGroup(const std::string& folder) {
    // A nested group returns before it becomes active, so its commit() does nothing and its writes
    // wait for the outer one.
    if (t_openGroup) return;  // the outer group keeps the files
    const std::string& dir = folder.empty() ? FileUtils::getInstance()->getWritablePath() : folder;
    if (dir.empty()) return;
    _folder = normalDirectory(dir);
    _active = true;
    // A raw pointer to this object, held per thread: the group must stay in place and end on the
    // thread that opened it.
    t_openGroup = this;
}

FileUtils::WriteGroup::~WriteGroup() {
    // A committed group is no longer active, so only one that was never committed throws its
    // temporaries away here.
    if (!_active) return;
    discard();
    t_openGroup = nullptr;
}

bool FileUtils::WriteGroup::stage(const std::string& target, std::string temp, int fd) {
    Staged* entry = nullptr;
    for (Staged& staged : _staged)
        if (staged.target == target) entry = &staged;
    if (entry) {
        // Only the last bytes of a target matter; the earlier ones never land.
        if (entry->fd >= 0) ::close(entry->fd);
        ::unlink(entry->temp.c_str());
        entry->temp = std::move(temp);
        entry->fd = fd;
    } else {
        _staged.push_back(Staged{target, std::move(temp), fd});
        // Taken after push_back, which may move the elements.
        entry = &_staged.back();
    }
    size_t open = 0;
    for (const Staged& staged : _staged) open += staged.fd >= 0 ? 1 : 0;
    // The count includes the new file: the 64th stays open, the 65th is synced at once. An fd of
    // -1 marks an entry that is already synced and closed.
    if (open <= kGroupOpenFiles) return true;
    // Too many open: this one is synced and closed now.
    entry->fd = -1;
    if (syncAndClose(fd, entry->temp, target)) return true;
    // syncAndClose has already removed the temporary, so the entry must go too, or commit() would
    // try to rename a missing file. The pointer difference gives its index.
    _staged.erase(_staged.begin() + (entry - _staged.data()));
    _failed = true;
    return false;
}

// Not all or nothing: files that synced well are still renamed, in staging order, when another
// failed, and false reports that at least one did not land.
bool FileUtils::WriteGroup::commit() {
    if (!_active) return true;
    bool ok = !_failed;
    // Every temporary reaches the disk before any target is replaced.
    const std::vector<char> whole = syncStaged();
    for (char each : whole) ok = ok && each;
    bool renamed = false;
    for (size_t i = 0; i < _staged.size(); ++i) {
        if (!whole[i]) continue;
        const Staged& staged = _staged[i];
        if (::rename(staged.temp.c_str(), staged.target.c_str()) == 0) {
            renamed = true;
            continue;
        }
        dropTemporary(staged.temp, staged.target, "rename", errno);
        ok = false;
    }
    if (renamed) syncFolder(_folder);
    _staged.clear();
    _failed = false;
    // Clearing both lets a later write on this thread land directly or a new group open, and
    // leaves the destructor nothing to do.
    _active = false;
    t_openGroup = nullptr;
    return ok;
}

std::vector<char> FileUtils::WriteGroup::syncStaged() {
    // One flag per staged file, in the same order. Those without an open descriptor were synced by
    // stage() and keep their 1.
    std::vector<char> whole(_staged.size(), 1);
    std::vector<size_t> open;
    for (size_t i = 0; i < _staged.size(); ++i)
        if (_staged[i].fd >= 0) open.push_back(i);
    // Several syncs at once: the disk serves their flushes together. Each
    // lane takes every lanes-th file and writes only its own slots.
    std::vector<const char*> failed(open.size(), nullptr);
    std::vector<int> errors(open.size(), 0);
    // With 10 open files there are 4 lanes: lane 0 takes 0, 4 and 8, lane 1 takes 1, 5 and 9. With
    // none open, lanes is 0 and the loop in syncLane never starts, so its step of 0 does no harm.
    const size_t lanes = std::min(kGroupSyncLanes, open.size());
    auto syncLane = [&](size_t lane) {
        for (size_t k = lane; k < open.size(); k += lanes) {
            const int fd = _staged[open[k]].fd;
            if (::fsync(fd) != 0) {
                failed[k] = "sync";
                // errno belongs to the thread, so it is copied here for the caller's thread to log
                // later.
                errors[k] = errno;
            }
            if (::close(fd) != 0 && !failed[k]) {
                failed[k] = "close";
                errors[k] = errno;
            }
        }
    };
    std::vector<std::thread> helpers;
    size_t lane = 1;
    try {
        for (; lane < lanes; ++lane) helpers.emplace_back(syncLane, lane);
    } catch (const std::system_error&) {
        // No thread to be had: the lanes left run here.
    }
    // lane stopped at the first one without a thread: if lane 2 could not start, 2 and 3 run here,
    // followed by lane 0, which is always the caller's.
    for (size_t rest = lane; rest < lanes; ++rest) syncLane(rest);
    syncLane(0);
    // The results may be read only after every helper has finished.
    for (std::thread& helper : helpers) helper.join();
    for (size_t k = 0; k < open.size(); ++k) {
        Staged& staged = _staged[open[k]];
        staged.fd = -1;
        if (!failed[k]) continue;
        whole[open[k]] = 0;
        dropTemporary(staged.temp, staged.target, failed[k], errors[k]);
    }
    return whole;
}

void FileUtils::WriteGroup::discard() {
    for (Staged& staged : _staged) {
        if (staged.fd >= 0) ::close(staged.fd);
        ::unlink(staged.temp.c_str());
    }
    _staged.clear();
}

bool FileUtils::isAtomicTemporaryName(const std::string& fileName) {
    // 5 + 6 = 11, so the shortest match has 13 characters: in ".a.tmp-Ab12Cd" the mark starts at
    // 13 - 11 = 2.
    const size_t tail = kTemporaryMarkLength + kTemporaryRandomLength;
    // "." + at least one byte of the target's name + the tail.
    if (fileName.size() < 2 + tail || fileName[0] != '.') return false;
    if (fileName.find('/') != std::string::npos) return false;
    const size_t mark = fileName.size() - tail;
    if (fileName.compare(mark, kTemporaryMarkLength, kTemporaryMark) != 0) return false;
    for (size_t i = mark + kTemporaryMarkLength; i < fileName.size(); ++i) {
        const char c = fileName[i];
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) return false;
    }
    return true;
}

// Looks at the top level of the writable folder only, and goes by name alone. It would also remove
// temporaries that an open group has staged there, so call it while no write is under way.
int FileUtils::removeAtomicTemporaries() const {
    if (_writablePath.empty()) return 0;
    int removed = 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(_writablePath, ec), end;
    if (ec) {
        logError(kTag, "cannot list " + _writablePath + ": " + ec.message());
        return 0;
    }
    for (; it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isAtomicTemporaryName(name)) continue;
        const std::string full = _writablePath + name;
        struct stat st;
        // lstat does not follow links, so a symbolic link or folder with a matching name is left
        // alone.
        if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(full.c_str()) == 0)
            ++removed;
        else
            logError(kTag, "cannot remove the left-over temporary " + full + ": " + std::strerror(errno));
    }
    // A failed increment ends the loop with ec set, so the files removed up to then still count.
    if (ec) logError(kTag, "cannot list " + _writablePath + " to the end: " + ec.message());
    if (removed > 0) log(kTag, "removed " + std::to_string(removed) + " left-over temporary file(s)");
    return removed;
}

}  // namespace engine
