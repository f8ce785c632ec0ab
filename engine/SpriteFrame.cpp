/*
 * Builds autoreleased frames; a caller that wants to keep one must retain it or hold it in a
 * RefPtr.
 */
#include "engine/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    return create(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    auto* f = new SpriteFrame;
    f->_texture = texture;
    f->_rect = rect;
    f->_rotated = rotated;
    f->_offset = offset;
    f->_originalSize = originalSize;
    f->autorelease();
    return f;
}

// The copy shares the texture. Name and placeholder flag are copied separately because create does
// not take them.
SpriteFrame* SpriteFrame::clone() const {
    SpriteFrame* f = create(_texture.get(), _rect, _rotated, _offset, _originalSize);
    f->_placeholder = _placeholder;
    f->_name = _name;
    return f;
}

}  // namespace engine
