/*
 * Builds a node bound to one texture and checks a child before Node::addChild takes it, so a
 * refused child leaves the batch unchanged. After each successful add, grow raises the capacity to
 * cover the child count.
 */
#include "engine/SpriteBatchNode.h"

#include "engine/Log.h"
#include "engine/Sprite.h"

namespace engine {
namespace {
const char* const kTag = "sprite batch";
}

SpriteBatchNode* SpriteBatchNode::create(Texture2D* texture, size_t capacity) {
    auto* batch = new (std::nothrow) SpriteBatchNode;
    return finishCreate(batch, batch && batch->initWithTexture(texture, capacity));
}

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, size_t capacity) {
    Texture2D* texture = Sprite::loadTexture(file);
    return texture ? create(texture, capacity) : nullptr;
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, size_t capacity) {
    if (!texture) {
        logError(kTag, "create: the texture is null");
        return false;
    }
    if (!Node::init()) return false;
    _texture = texture;
    // Zero selects the default capacity.
    _capacity = capacity > 0 ? capacity : kDefaultCapacity;
    return true;
}

bool SpriteBatchNode::accepts(Node* child) const {
    if (!child) {
        logError(kTag, "addChild: the child is null");
        return false;
    }
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        logError(kTag, "addChild: only sprites can be added to a sprite batch");
        return false;
    }
    // Compares texture objects, not keys, and only when the child is added; a sprite that changes
    // its texture later is not checked again.
    if (sprite->getTexture() != _texture.get()) {
        logError(kTag, "addChild: the sprite's texture is not the batch's texture \"" + _texture->getKey() + "\"");
        return false;
    }
    return true;
}

// Grows by about a third: 29 becomes 116 / 3 + 1 = 39, then 53. The + 1 is needed for small
// values, since 1 * 4 / 3 is still 1 and the loop would not end.
void SpriteBatchNode::grow() {
    while (_children.size() > _capacity) _capacity = _capacity * 4 / 3 + 1;
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    if (!accepts(child)) return;
    Node::addChild(child, localZOrder, tag);
    grow();
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!accepts(child)) return;
    Node::addChild(child, localZOrder, name);
    grow();
}

}  // namespace engine
