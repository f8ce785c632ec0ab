#pragma once
// A weak handle to a node, for callbacks that may run after the node has
// gone: a reply that comes late, a timer of someone else's.
//
//   NodeHandle<LoginScene> self(this);
//   send(..., [self](const char* reply) {
//       if (LoginScene* scene = self.get()) scene->onReply(reply);
//   });
//
// get() gives the node while it exists and is on stage (running), and null
// once it has left the stage or been destroyed, or for an empty handle. The
// handle holds no reference, so it never keeps the node alive, and copies
// may outlive the node by any time. Made and read on the main thread (a
// copy may be carried by any thread).

#include <memory>

#include "engine/Node.h"

namespace engine {

template <class T>
class NodeHandle {
public:
    NodeHandle() = default;
    explicit NodeHandle(T* node) : _node(node) {
        if (node) _cell = static_cast<Node*>(node)->getLifeCell();
    }

    T* get() const {
        if (!_cell || !*_cell) return nullptr;
        return _node->isRunning() ? _node : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::shared_ptr<Node*> _cell;
    T* _node = nullptr;
};

}  // namespace engine
