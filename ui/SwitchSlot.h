#pragma once
// One slot of the swipe carousel (SwitchHolderX): a sprite whose picture is
// loaded only when the carousel's loading wave reaches it. Loading sets the
// picture through the texture cache (a file that cannot be loaded shows the
// sprite-frame cache's placeholder, and the slot still counts as loaded),
// runs the loaded callback with the slot, passes the wave on to both ring
// neighbours 0.034 s later, and flips the slot in about its vertical axis
// (from 90 to 0 degrees in 0.2 s). A loaded slot does nothing, so the wave
// stops at loaded and filler slots.
//
// Filler slots (createEmpty) stand in the ring after the real ones of a
// short carousel: id -1, no picture, always loaded. A slot that leaves the
// stage drops its picture from the texture cache. Main thread only.

#include <functional>
#include <string>

#include "engine/Sprite.h"

// The loaded callback of filler slots and of slots given none: does nothing.
void EmptyCheck(engine::Node* slot);

class SwitchSlot : public engine::Sprite {
public:
    using LoadedCallback = std::function<void(engine::Node*)>;

    static constexpr int kFillerId = -1;
    static constexpr float kLoadStep = 0.034f;
    static constexpr float kFlipTime = 0.2f;

    // An empty callback counts as EmptyCheck. Null when init fails.
    static SwitchSlot* create(int id, const std::string& imagePath, const LoadedCallback& loaded);
    static SwitchSlot* createEmpty();

    using engine::Sprite::init;
    bool init(int id, const std::string& imagePath, const LoadedCallback& loaded);
    bool initEmpty();

    // Scheduled once by the carousel and by loading neighbours.
    void tryLoadTexture(float dt);
    // Shows the new picture at once and drops the old one from the texture
    // cache.
    void resetTexture(const std::string& imagePath);
    void onExit() override;

    int getId() const { return _id; }
    const std::string& getImagePath() const { return _imagePath; }
    bool isLoaded() const { return _loaded; }
    bool isFiller() const { return _filler; }
    SwitchSlot* getLeftSlot() const { return _left; }
    SwitchSlot* getRightSlot() const { return _right; }

protected:
    friend class SwitchHolderX;
    SwitchSlot() = default;
    ~SwitchSlot() override = default;

    std::string _imagePath;
    bool _loaded = false;
    LoadedCallback _loadedCallback = &EmptyCheck;
    int _id = kFillerId;
    bool _filler = false;
    // Ring links, kept by the carousel while both slots are its children.
    SwitchSlot* _left = nullptr;
    SwitchSlot* _right = nullptr;
};
