/*
 * Passes the privacy request to the bridge through one shared instance.
 */
#include "app/SdkCenter.h"

#include "app/JniBridge.h"

SdkCenter* SdkCenter::getInstance() {
    static SdkCenter center;
    return &center;
}

void SdkCenter::jumpToPrivacy() { jumpToPrivacyJNI(); }
