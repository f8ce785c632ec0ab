#pragma once
// The host's native centre: today only its privacy-policy page.

class SdkCenter {
public:
    static SdkCenter* getInstance();
    // Asks the host to open its privacy page; nothing happens without one.
    void jumpToPrivacy();

private:
    SdkCenter() = default;
};
