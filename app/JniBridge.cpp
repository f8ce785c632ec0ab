/*
 * Holds the class paths, method names and JNI signatures of the host's services and calls them by
 * those strings. Most functions go through one of four helpers, picked by what the host method
 * takes and returns; the two asking helpers also replace the answer of a method that was not found
 * with the fallback.
 */
#include "app/JniBridge.h"

#include "host/Bridge.h"

// The paths mix dots and slashes, and they reach the bridge exactly as written here.
const char* const kHostAccountClass = "sdk.linker.account/SdkAccount";
const char* const kHostAnalyticsClass = "sdk.linker.analytics/SdkAnalytics";
const char* const kHostActivityClass = "org.hostapp.cpp/AppActivity";
const char* const kHostNativeCenterClass = "org/hostapp/cpp/NativeCenter";
const char* const kHostMissingText = "00000000";

namespace {

// JNI signatures: argument types in the brackets, then the return type, with V for void and Z for
// boolean. Each has to agree with the host method's declaration, since name and signature together
// select the method.
const char* const kVoid = "()V";
const char* const kFlag = "()Z";
const char* const kText = "()Ljava/lang/String;";
const char* const kTakesText = "(Ljava/lang/String;)V";

bool askFlag(const char* className, const char* method) {
    host::BridgeResult<bool> r = host::Bridge::callStaticBooleanMethod(className, method, kFlag);
    // A false can therefore mean that the host said no or that it has no such method.
    return r.found && r.value;
}

std::string askText(const char* className, const char* method) {
    host::BridgeResult<std::string> r = host::Bridge::callStaticStringMethod(className, method, kText);
    // An empty text from a method that was found is passed on as it is; the fallback is for a
    // missing method alone.
    return r.found ? r.value : std::string(kHostMissingText);
}

void tell(const char* className, const char* method) { host::Bridge::callStaticVoidMethod(className, method, kVoid); }

void tellText(const char* className, const char* method, const std::string& text) {
    // The braces make a list of one argument, matching the single String in the signature.
    host::Bridge::callStaticVoidMethod(className, method, kTakesText, {text});
}

}  // namespace

void doLoginPlatformJNI(int platform) {
    host::Bridge::callStaticVoidMethod(kHostAccountClass, "doLoginPlatform", "(I)V", {platform});
}
void doLoginAutomaticJNI() { tell(kHostAccountClass, "doLoginAutomatic"); }
void doLogoutPlatformJNI() { tell(kHostAccountClass, "doLogoutPlatform"); }
bool getLoginCompleteJNI() { return askFlag(kHostAccountClass, "getLoginComplete"); }
bool getLoginSuccessJNI() { return askFlag(kHostAccountClass, "getLoginSuccess"); }
bool checkLoginStateJNI() { return askFlag(kHostAccountClass, "checkLoginState"); }
std::string getLoginAccountJNI() { return askText(kHostAccountClass, "getLoginAccount"); }
std::string getLoginTypeJNI() { return askText(kHostAccountClass, "getLoginType"); }
std::string getNickNameJNI() { return askText(kHostAccountClass, "getNickName"); }
void doShareGameJNI(const std::string& picture) { tellText(kHostAccountClass, "doShareGame", picture); }

void logEventJNI(const std::string& event) { tellText(kHostAnalyticsClass, "logEvent", event); }
void logSignInJNI(const std::string& account) { tellText(kHostAnalyticsClass, "logSignIn", account); }
void logSignOffJNI() { tell(kHostAnalyticsClass, "logSignOff"); }

// The host's method name differs from the function's here and in restartAppJNI, so renaming the
// function must leave the string alone.
void showTipJNI(const std::string& text) { tellText(kHostActivityClass, "popTextTip", text); }
void restartAppJNI() { tell(kHostActivityClass, "restartMyGameApp"); }
void popWebViewJin(const std::string& address) { tellText(kHostActivityClass, "popWebViewJin", address); }

void jumpToPrivacyJNI() { tell(kHostNativeCenterClass, "jumpToPrivacy"); }
