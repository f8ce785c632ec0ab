#pragma once
// The host's side of the application is reached by static method calls: a
// class name, a method name and a JNI-style signature such as
// "(Ljava/lang/String;I)V". Arguments are ints ("I") and UTF-8 strings
// ("Ljava/lang/String;"); results are void ("V"), boolean ("Z"), int ("I")
// or string ("Ljava/lang/String;"). Names and signatures match exactly as
// written ("sdk.linker.account/SdkAccount" and "sdk/linker/account/SdkAccount"
// are different classes).
//
// The desktop host registers the methods it provides. A call to a method
// that is not registered under that class, name and signature, a call
// whose arguments or result kind do not fit the signature, and a handler
// that returns the wrong kind all report "not found" and run nothing else;
// the caller then takes its fallback. Each such method is logged once
// (tag "bridge") until unregisterAll().
//
// Safe from any thread; handlers run on the calling thread, outside the
// registry's lock (a handler may itself call the bridge).

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace host {

using BridgeArg = std::variant<int, std::string>;
using BridgeArgs = std::vector<BridgeArg>;
// monostate for void methods.
using BridgeValue = std::variant<std::monostate, bool, int, std::string>;
using BridgeHandler = std::function<BridgeValue(const BridgeArgs&)>;

template <class T>
struct BridgeResult {
    bool found = false;  // false: the method is missing, value is T{}
    T value{};
};

class Bridge {
public:
    // False (and an error line) for an unsupported signature or an empty
    // handler. Registering the same class, name and signature again
    // replaces the handler.
    static bool registerMethod(const std::string& className, const std::string& methodName,
                               const std::string& signature, BridgeHandler handler);
    static void unregisterAll();

    // True when the method was found and called.
    static bool callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                     const std::string& signature, const BridgeArgs& args = {});
    static BridgeResult<bool> callStaticBooleanMethod(const std::string& className, const std::string& methodName,
                                                      const std::string& signature, const BridgeArgs& args = {});
    static BridgeResult<int> callStaticIntMethod(const std::string& className, const std::string& methodName,
                                                 const std::string& signature, const BridgeArgs& args = {});
    static BridgeResult<std::string> callStaticStringMethod(const std::string& className,
                                                            const std::string& methodName,
                                                            const std::string& signature,
                                                            const BridgeArgs& args = {});
};

}  // namespace host
