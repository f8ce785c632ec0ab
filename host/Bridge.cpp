/*
 * Keeps a process-wide table of handlers, found by the joined text of class, method and signature,
 * and routes typed static calls to them. The four call functions share one path: parse the
 * signature, compare its result kind with the one the caller expects, check the arguments, copy
 * the handler out under the lock, run it unlocked, then check what it returned. A refusal at any
 * step ends the call as "not found" and is logged through a set of keys already reported.
 * Registration uses the same parser, so a stored key holds a signature that a call can parse too.
 */
#include "host/Bridge.h"

#include "engine/Log.h"

#include <map>
#include <mutex>
#include <set>

namespace host {
namespace {

const char* kTag = "bridge";
const std::string kStringType = "Ljava/lang/String;";

enum class Kind { Void, Boolean, Int, String };

struct Signature {
    std::vector<Kind> params;
    Kind result = Kind::Void;
};

// Reads one type at pos; false for anything the bridge does not carry.
bool readType(const std::string& text, size_t& pos, bool allowVoid, Kind& kind) {
    if (pos >= text.size()) return false;
    char c = text[pos];
    if (c == 'I') {
        kind = Kind::Int;
        ++pos;
        return true;
    }
    if (c == 'Z' && allowVoid) {  // booleans come back only as results
        kind = Kind::Boolean;
        ++pos;
        return true;
    }
    if (c == 'V' && allowVoid) {
        kind = Kind::Void;
        ++pos;
        return true;
    }
    // compare() clamps at the end of text, so a cut-off type name is unequal instead of being read
    // past its end.
    if (text.compare(pos, kStringType.size(), kStringType) == 0) {
        kind = Kind::String;
        pos += kStringType.size();
        return true;
    }
    return false;
}

// Accepts "(" parameters ")" result and nothing after it. For "(Ljava/lang/String;I)V" pos goes
// from 1 to 19 after the string, to 20 after the int, past ')' to 21, and ends at 22, the text's
// size. "()VI" fails that last comparison.
bool parseSignature(const std::string& text, Signature& out) {
    out = Signature();
    if (text.empty() || text[0] != '(') return false;
    size_t pos = 1;
    while (pos < text.size() && text[pos] != ')') {
        Kind kind;
        if (!readType(text, pos, false, kind)) return false;
        out.params.push_back(kind);
    }
    if (pos >= text.size()) return false;
    ++pos;
    return readType(text, pos, true, out.result) && pos == text.size();
}

// The mutex guards both containers; reported holds the keys already logged.
struct Registry {
    std::mutex mutex;
    std::map<std::string, BridgeHandler> methods;
    std::set<std::string> reported;
};

Registry& registry() {
    static Registry* r = new Registry;  // login workers may call while the program exits
    return *r;
}

std::string keyOf(const std::string& className, const std::string& methodName, const std::string& signature) {
    return className + "." + methodName + signature;
}

// Logs the problem once per method.
void reportOnce(const std::string& key, engine::LogLevel level, const std::string& message) {
    // insert() tells whether the key is new. The lock is released before logging, so a log sink
    // that calls the bridge does not wait on a mutex its own thread holds. Since the key alone is
    // remembered, a different problem with the same method later stays silent.
    Registry& r = registry();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        if (!r.reported.insert(key).second) return;
    }
    engine::logAt(level, kTag, key + ": " + message);
}

bool argsFit(const Signature& sig, const BridgeArgs& args) {
    if (sig.params.size() != args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        // Parameters parse as Int or String and nothing else, so one test for int settles both:
        // whatever is not an int must be a string.
        bool isInt = std::holds_alternative<int>(args[i]);
        if ((sig.params[i] == Kind::Int) != isInt) return false;
    }
    return true;
}

bool valueFits(Kind kind, const BridgeValue& value) {
    switch (kind) {
        case Kind::Void: return std::holds_alternative<std::monostate>(value);
        case Kind::Boolean: return std::holds_alternative<bool>(value);
        case Kind::Int: return std::holds_alternative<int>(value);
        case Kind::String: return std::holds_alternative<std::string>(value);
    }
    return false;
}

// Finds and runs the method; false when it is missing or does not fit.
bool invoke(Kind expected, const std::string& className, const std::string& methodName, const std::string& signature,
            const BridgeArgs& args, BridgeValue& result) {
    const std::string key = keyOf(className, methodName, signature);
    Signature sig;
    // The result kind is compared before the lookup: an int call with the signature "()V" is
    // refused even if that method is registered.
    if (!parseSignature(signature, sig) || sig.result != expected) {
        reportOnce(key, engine::LogLevel::Error, "the call does not fit the signature");
        return false;
    }
    if (!argsFit(sig, args)) {
        reportOnce(key, engine::LogLevel::Error, "the arguments do not fit the signature");
        return false;
    }
    // A copy, so the handler can run after the lock is released and stays alive if another thread
    // replaces or clears it meanwhile.
    BridgeHandler handler;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.methods.find(key);
        if (it != r.methods.end()) handler = it->second;
    }
    if (!handler) {
        reportOnce(key, engine::LogLevel::Info, "the host has no such method");
        return false;
    }
    result = handler(args);
    // The handler has already run here, so its side effects stand even though the call reports
    // failure. The callers read result after a true return and not otherwise.
    if (!valueFits(expected, result)) {
        reportOnce(key, engine::LogLevel::Error, "the host method returned the wrong kind of value");
        return false;
    }
    return true;
}

}  // namespace

bool Bridge::registerMethod(const std::string& className, const std::string& methodName, const std::string& signature,
                            BridgeHandler handler) {
    const std::string key = keyOf(className, methodName, signature);
    Signature sig;
    if (!parseSignature(signature, sig)) {
        engine::logError(kTag, key + ": unsupported signature, not registered");
        return false;
    }
    if (!handler || className.empty() || methodName.empty()) {
        engine::logError(kTag, key + ": no handler or no name, not registered");
        return false;
    }
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.methods[key] = std::move(handler);
    // Forgets earlier reports, so a failure after this registration is logged again.
    r.reported.erase(key);
    return true;
}

void Bridge::unregisterAll() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.methods.clear();
    r.reported.clear();
}

bool Bridge::callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                  const std::string& signature, const BridgeArgs& args) {
    BridgeValue value;
    return invoke(Kind::Void, className, methodName, signature, args, value);
}

BridgeResult<bool> Bridge::callStaticBooleanMethod(const std::string& className, const std::string& methodName,
                                                   const std::string& signature, const BridgeArgs& args) {
    BridgeValue value;
    BridgeResult<bool> out;
    // invoke() returned true, so the value is known to hold a bool and std::get cannot throw; the
    // int and string calls rely on the same rule.
    if (invoke(Kind::Boolean, className, methodName, signature, args, value)) out = {true, std::get<bool>(value)};
    return out;
}

BridgeResult<int> Bridge::callStaticIntMethod(const std::string& className, const std::string& methodName,
                                              const std::string& signature, const BridgeArgs& args) {
    BridgeValue value;
    BridgeResult<int> out;
    if (invoke(Kind::Int, className, methodName, signature, args, value)) out = {true, std::get<int>(value)};
    return out;
}

BridgeResult<std::string> Bridge::callStaticStringMethod(const std::string& className, const std::string& methodName,
                                                         const std::string& signature, const BridgeArgs& args) {
    BridgeValue value;
    BridgeResult<std::string> out;
    if (invoke(Kind::String, className, methodName, signature, args, value))
        out = {true, std::move(std::get<std::string>(value))};
    return out;
}

}  // namespace host
