#pragma once
// A parent for sprites that all show one texture, so the renderer can draw
// them together. Children that are not sprites of that texture are refused
// with a log line. The capacity is a hint that grows as children come.

#include <string>

#include "engine/Node.h"
#include "engine/Texture2D.h"

namespace engine {

class SpriteBatchNode : public Node {
public:
    static constexpr size_t kDefaultCapacity = 29;
    static SpriteBatchNode* create(Texture2D* texture, size_t capacity = kDefaultCapacity);
    // Loads the texture through Sprite's texture loader.
    static SpriteBatchNode* create(const std::string& file, size_t capacity = kDefaultCapacity);
    bool initWithTexture(Texture2D* texture, size_t capacity);

    Texture2D* getTexture() const { return _texture.get(); }
    size_t getCapacity() const { return _capacity; }

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;

protected:
    SpriteBatchNode() = default;
    bool accepts(Node* child) const;
    void grow();

    RefPtr<Texture2D> _texture;
    size_t _capacity = 0;
};

}  // namespace engine
