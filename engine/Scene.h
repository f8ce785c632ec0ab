#pragma once
// The root of a screen's scene graph, and the transitions between scenes.
//
// A scene covers the visible area (content size = visible size) with its
// origin at its position. A transition scene holds the leaving and the
// arriving scene and is the running scene while it plays; when it ends the
// director makes the arriving scene the running one.

#include <string>

#include "engine/Node.h"

namespace engine {

class LayerColor;

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    // The class name of what the scene shows, for logs: the scene's own
    // class when it is a subclass, else the class of its first child (the
    // earliest added), without namespaces; "Scene" when neither says more.
    virtual std::string getSceneName() const;

protected:
    Scene() = default;
};

// Plays for `duration` seconds between the running scene and `scene`.
// The base class simply cuts to the new scene when the time is up.
class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* scene);
    bool initWithDuration(float duration, Scene* scene);

    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }
    // True once the time is up and the arriving scene has been handed on.
    bool isFinished() const { return _finished; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(Renderer* renderer, const Mat4& parentTransform) override;

protected:
    TransitionScene() = default;
    ~TransitionScene() override;
    // Progress 0..1 of the transition; called every frame it plays.
    virtual void onProgress(float t);
    void finish();

    Scene* _inScene = nullptr;   // retained
    Scene* _outScene = nullptr;  // retained
    float _duration = 0.f;
    float _elapsed = 0.f;
    bool _finished = false;
    bool _cleanupOutScene = true;
};

// The leaving scene fades out to a colour over the first half, the
// arriving scene fades in from it over the second half.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    const Color3B& getFadeColor() const { return _color; }

protected:
    TransitionFade() = default;
    void onProgress(float t) override;

    Color3B _color = Color3B::BLACK;
    LayerColor* _curtain = nullptr;  // a child of the transition
};

}  // namespace engine
