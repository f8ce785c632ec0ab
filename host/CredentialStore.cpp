/*
 * Keeps each secret as one file in a private folder below the writable path, and reads, replaces
 * and removes it there. The three operations check the name first, then take one process-wide
 * mutex, then fetch the writable path. Reading and writing also verify both folders on the way,
 * but writing alone may create them. The write itself is left to the engine's atomic file
 * replacement, while reading and erasing work with system calls directly.
 */
#include "host/CredentialStore.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace host {
namespace {

const char* kTag = "credentials";

std::mutex& storeMutex() {
    // Never destroyed, so a thread still running while the program exits can lock it.
    static std::mutex* m = new std::mutex;
    return *m;
}

// True means refused and already logged, the reverse of isValidName(), so callers return at once.
bool refuseBadName(const std::string& name) {
    if (CredentialStore::isValidName(name)) return false;
    // The refused text is not repeated: a caller that swapped name and
    // secret would otherwise put the secret in the log.
    engine::logError(kTag, "refused a secret name of " + std::to_string(name.size()) +
                               " bytes: use letters, digits, '_', '-' and '.', not starting with '.'");
    return true;
}

// Makes dir (ending with '/') a private folder: created 0700 when missing,
// tightened to 0700 when looser. Refuses anything that is not a plain folder.
bool ensurePrivateFolder(const std::string& dirWithSlash, bool create) {
    // Without the trailing '/', so that lstat sees a link as a link.
    const std::string dir = dirWithSlash.substr(0, dirWithSlash.find_last_not_of('/') + 1);
    struct stat st;
    if (::lstat(dir.c_str(), &st) != 0) {
        // For a read (create is false) a missing folder only means that nothing was stored, so it
        // fails without a log line.
        if (errno != ENOENT || !create) return false;
        // EEXIST is accepted because another process may make the folder between the two calls;
        // the second lstat then judges what is really there.
        if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
            engine::logError(kTag, "cannot create " + dir + ": " + std::strerror(errno));
            return false;
        }
        if (::lstat(dir.c_str(), &st) != 0) return false;
    }
    // lstat describes a link itself, so a link to a folder is refused here too.
    if (!S_ISDIR(st.st_mode)) {
        engine::logError(kTag, dir + " is not a plain folder");
        return false;
    }
    // Also covers a folder just made, since the process umask can remove bits from the mode given
    // to mkdir.
    if ((st.st_mode & 0777) != 0700 && ::chmod(dir.c_str(), 0700) != 0) {
        engine::logError(kTag, "cannot make " + dir + " private: " + std::strerror(errno));
        return false;
    }
    return true;
}

bool ensureStore(const std::string& writable, bool create) {
    if (writable.empty()) {
        engine::logError(kTag, "no writable directory is set");
        return false;
    }
    // The parent comes first: the inner folder cannot be made without it, and && stops when it
    // fails. The joins rely on the writable path ending with '/'.
    return ensurePrivateFolder(writable + "private/", create) &&
           ensurePrivateFolder(writable + "private/credentials/", create);
}

}  // namespace

bool CredentialStore::isValidName(const std::string& name) {
    // With '/' not allowed and no leading '.', a name is a single path component and cannot be "."
    // or "..".
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// Takes no lock, so it can be called while the store's mutex is held.
std::string CredentialStore::directory() {
    const std::string& writable = engine::FileUtils::getInstance()->getWritablePath();
    return writable.empty() ? std::string() : writable + "private/credentials/";
}

std::optional<std::string> CredentialStore::get(const std::string& name) {
    if (refuseBadName(name)) return std::nullopt;
    std::lock_guard<std::mutex> lock(storeMutex());
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    if (!ensureStore(writable, false)) return std::nullopt;
    const std::string path = directory() + name;
    // O_NOFOLLOW makes the open fail when the file itself is a link, and O_CLOEXEC keeps the
    // descriptor out of programs started by exec.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) engine::logError(kTag, "cannot open secret " + name + ": " + std::strerror(errno));
        return std::nullopt;
    }
    struct stat st;
    // Checks the open descriptor, not the path, so the file examined is the file read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        engine::logError(kTag, "secret " + name + " is not a plain file");
        ::close(fd);
        return std::nullopt;
    }
    if ((st.st_mode & 0777) != 0600) ::fchmod(fd, 0600);
    std::string secret;
    char buffer[4096];
    // A read may return less than the buffer holds, so the loop goes on until 0 marks the end; an
    // interrupted read is retried. An empty file yields an empty string, which is distinct from
    // nullopt.
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            engine::logError(kTag, "cannot read secret " + name + ": " + std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        secret.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return secret;
}

bool CredentialStore::set(const std::string& name, const std::string& secret) {
    if (refuseBadName(name)) return false;
    std::lock_guard<std::mutex> lock(storeMutex());
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    if (!ensureStore(writable, true)) {
        engine::logError(kTag, "no private folder for secret " + name);
        return false;
    }
    return engine::FileUtils::getInstance()->writeFileAtomically(directory() + name, secret, 0600);
}

bool CredentialStore::erase(const std::string& name) {
    if (refuseBadName(name)) return false;
    std::lock_guard<std::mutex> lock(storeMutex());
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    if (writable.empty()) {
        engine::logError(kTag, "no writable directory is set");
        return false;
    }
    const std::string path = directory() + name;
    // ENOENT counts as success, also when the folders were never created, so erasing twice gives
    // true both times.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        engine::logError(kTag, "cannot erase secret " + name + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace host
