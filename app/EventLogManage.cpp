/*
 * Passes each analytics event straight to its bridge function and keeps nothing.
 */
#include "app/EventLogManage.h"

#include "app/JniBridge.h"

void EventLogManage::logEvent(const std::string& event) { logEventJNI(event); }
void EventLogManage::logSignIn(const std::string& account) { logSignInJNI(account); }
void EventLogManage::logSignOff() { logSignOffJNI(); }
