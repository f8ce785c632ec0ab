/*
 * Spreads picture loading over the carousel: each slot loads when its turn comes, then schedules
 * its unloaded ring neighbours, so the work is split over many frames. The _loaded flag ends the
 * spread, since a slot that has it set returns at once. _imagePath doubles as the texture cache
 * key, so resetTexture and onExit can drop the slot's picture through it.
 */
#include "ui/SwitchSlot.h"

#include <new>

#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/TextureCache.h"
#include "ui/UiPicture.h"

using namespace engine;

void EmptyCheck(Node*) {}

SwitchSlot* SwitchSlot::create(int id, const std::string& imagePath, const LoadedCallback& loaded) {
    auto* slot = new (std::nothrow) SwitchSlot;
    return finishCreate(slot, slot && slot->init(id, imagePath, loaded));
}

SwitchSlot* SwitchSlot::createEmpty() {
    auto* slot = new (std::nothrow) SwitchSlot;
    return finishCreate(slot, slot && slot->initEmpty());
}

bool SwitchSlot::init(int id, const std::string& imagePath, const LoadedCallback& loaded) {
    _id = id;
    _imagePath = imagePath;
    _loadedCallback = loaded ? loaded : LoadedCallback(&EmptyCheck);
    _loaded = false;
    _filler = false;
    _left = _right = nullptr;
    return Sprite::init();
}

bool SwitchSlot::initEmpty() {
    _id = kFillerId;
    _imagePath.clear();
    _loadedCallback = &EmptyCheck;
    _loaded = true;
    _filler = true;
    _left = _right = nullptr;
    return Sprite::init();
}

void SwitchSlot::tryLoadTexture(float) {
    if (_loaded) return;
    RefPtr<SwitchSlot> keep(this);  // the callback may take the slot off the carousel
    if (SpriteFrame* picture = loadUiPicture(_imagePath)) setSpriteFrame(picture);
    // Set before the callback runs, so a nested call for this slot returns at the top instead of
    // loading twice.
    _loaded = true;
    _loadedCallback(this);
    // Where the two sides of the wave meet, the slot is already due: asking
    // again would put its load off by another step.
    for (SwitchSlot* next : {_left, _right})
        if (next && !next->_loaded && !next->isScheduled(schedule_selector(SwitchSlot::tryLoadTexture)))
            next->scheduleOnce(schedule_selector(SwitchSlot::tryLoadTexture), kLoadStep);
    // The slot is turned edge-on before the flip starts, so the new picture is not seen flat
    // first.
    setRotation3D(Vec3(0.f, 90.f, 0.f));
    runAction(EaseSineIn::create(RotateTo3D::create(kFlipTime, Vec3(0.f, 0.f, 0.f))));
}

void SwitchSlot::resetTexture(const std::string& imagePath) {
    if (SpriteFrame* picture = loadUiPicture(imagePath)) setSpriteFrame(picture);
    // With an unchanged path the key stays, as removing it would evict the picture just set.
    if (!_imagePath.empty() && _imagePath != imagePath) TextureCache::getInstance()->removeTextureForKey(_imagePath);
    _imagePath = imagePath;
}

void SwitchSlot::onExit() {
    Sprite::onExit();
    if (!_imagePath.empty()) TextureCache::getInstance()->removeTextureForKey(_imagePath);
}
