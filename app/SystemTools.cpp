/*
 * Passes the four host services on to the JNI bridge; the store page and the contact address go
 * out through the same web view call.
 */
#include "app/SystemTools.h"

#include "app/JniBridge.h"

const char* const SystemTools::kStorePage = "market://details?id=org.hostapp.holdline";
const char* const SystemTools::kContactAddress = "mailto:support@holdline.test";

void SystemTools::popTip(const std::string& text) { showTipJNI(text); }
void SystemTools::restartGameApp() { restartAppJNI(); }
void SystemTools::rateUs() { popWebViewJin(kStorePage); }
void SystemTools::contactUs() { popWebViewJin(kContactAddress); }
