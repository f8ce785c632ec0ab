#pragma once
// One function per host method of the host's Java side, reached through
// host::Bridge by class path, method name and signature. When the host
// lacks the method nothing is called and the fallback comes back: nothing
// for a void call, false for a flag, "00000000" for a text. Texts travel
// as UTF-8 both ways, byte for byte.
//
// Main thread, like every caller.

#include <string>

// Class paths of the host's services.
extern const char* const kHostAccountClass;    // "sdk.linker.account/SdkAccount"
extern const char* const kHostAnalyticsClass;  // "sdk.linker.analytics/SdkAnalytics"
extern const char* const kHostActivityClass;   // "org.hostapp.cpp/AppActivity"
extern const char* const kHostNativeCenterClass;  // "org/hostapp/cpp/NativeCenter"

// The text a missing text query gives.
extern const char* const kHostMissingText;

// Account service.
void doLoginPlatformJNI(int platform);
void doLoginAutomaticJNI();
void doLogoutPlatformJNI();
bool getLoginCompleteJNI();
bool getLoginSuccessJNI();
bool checkLoginStateJNI();
std::string getLoginAccountJNI();
std::string getLoginTypeJNI();
std::string getNickNameJNI();
void doShareGameJNI(const std::string& picture);

// Analytics.
void logEventJNI(const std::string& event);
void logSignInJNI(const std::string& account);
void logSignOffJNI();

// Host activity.
void showTipJNI(const std::string& text);
void restartAppJNI();
void popWebViewJin(const std::string& address);

// Native center.
void jumpToPrivacyJNI();
