#pragma once
// Steps the running actions of every target once per frame. Actions and
// their targets are retained while the action runs. Targets step in the
// order they got their first action; a target's actions step in the order
// they were added. An action added during the step starts stepping in the
// next frame. Removing actions (even all of a target's, or the target
// itself leaving the stage) from inside an action's callback is safe.
// Every action that leaves the manager, done or removed, is stopped once.
// An action object runs on one target at a time (run a clone on others).
// The paused argument of addAction applies when the target has no running
// actions yet; otherwise the target keeps its paused state.

#include <cstddef>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfTargets() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Impl;
    Impl* _impl;
};

}  // namespace engine
