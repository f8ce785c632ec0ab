#pragma once
// A rectangle of a texture that a sprite shows, as atlases describe it:
// the rectangle in texture pixels, whether it is stored rotated (90 degrees
// clockwise in the atlas), the offset of its centre from the centre of the
// original image, and the original (untrimmed) size. For a rotated frame
// the rectangle's size is the upright size, as atlas lists write it: in the
// texture the frame covers height x width pixels from the rectangle's origin.

#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    SpriteFrame* clone() const;

    Texture2D* getTexture() const { return _texture.get(); }
    void setTexture(Texture2D* texture) { _texture = texture; }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Size& getOriginalSize() const { return _originalSize; }
    // Placeholder frames stand in for names no atlas provides.
    bool isPlaceholder() const { return _placeholder; }
    void setPlaceholder(bool p) { _placeholder = p; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }

protected:
    SpriteFrame() = default;
    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
    bool _placeholder = false;
    std::string _name;
};

}  // namespace engine
