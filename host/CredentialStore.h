#pragma once
// Named secrets (the account password) kept apart from the profile files.
//
// The desktop backend keeps each secret in its own file,
// <writable>/private/credentials/<name>: the two folders are mode 0700 and
// each file mode 0600 from the moment it exists (looser modes found on disk
// are tightened). A secret is replaced atomically, so a crash leaves the old
// or the new one. Names are letters, digits, '_', '-' and '.', not starting
// with '.', at most 128 bytes; any other name is refused with a log line
// (which does not repeat it). Log lines name the secret, never its value.
//
// Safe from any thread; needs the writable path to be set.

#include <optional>
#include <string>

namespace host {

class CredentialStore {
public:
    static bool isValidName(const std::string& name);

    // The secret, or nothing when it was never set (or cannot be read).
    static std::optional<std::string> get(const std::string& name);
    // False when the name is bad or the secret could not be written.
    static bool set(const std::string& name, const std::string& secret);
    // True when the secret is gone afterwards (also when it never existed).
    static bool erase(const std::string& name);

    // "<writable>/private/credentials/" (empty without a writable path).
    static std::string directory();
};

}  // namespace host
