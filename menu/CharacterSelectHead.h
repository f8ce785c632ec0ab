#pragma once
// The head picture of the character the selector shows, standing on its
// bottom centre. A character the player does not own is a black
// silhouette with the no-character mark. The picture's texture is dropped
// from the texture cache when the head leaves the stage.
// Main thread only.

#include <string>

#include "engine/Sprite.h"

class CharacterSelectHead : public engine::Sprite {
public:
    static CharacterSelectHead* create(int characterId);

    using engine::Sprite::init;
    virtual bool init(int characterId);
    void onExit() override;

    bool isLocked() const { return _locked; }
    int getCharacterId() const { return _character_id; }
    const std::string& getTexturePath() const { return _texture_path; }

protected:
    CharacterSelectHead() = default;
    ~CharacterSelectHead() override = default;

    bool _locked = false;
    int _character_id = 0;
    std::string _texture_path;
};
