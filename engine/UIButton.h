#pragma once
// A touch button made from one to three images: normal, pressed (shown
// while a touch is held inside) and disabled (shown while disabled or not
// bright). Images are files, or sprite-frame names with TextureResType::Plist.
//
// Touches: a one-by-one, swallowing listener with scene-graph priority. A
// touch is taken when it begins inside the button's bounding box in world
// space while the button is enabled, touch-enabled and visible with all its
// ancestors: BEGAN; each move: MOVED; release inside: ENDED; release
// outside or a cancelled touch: CANCELED. A disabled button gets nothing.
//
// The content size is the normal image's size; the anchor is the middle.
// A missing image is reported and leaves that look empty.

#include <functional>
#include <string>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Ref.h"

namespace engine {

class EventListenerTouchOneByOne;
class Sprite;
class Touch;

namespace ui {

enum class TextureResType { Local, Plist };

class Button : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref*, TouchEventType)>;

    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& pressedImage = "",
                          const std::string& disabledImage = "", TextureResType type = TextureResType::Local);
    bool init() override;
    bool init(const std::string& normalImage, const std::string& pressedImage, const std::string& disabledImage,
              TextureResType type);

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::Local);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::Local);

    void addTouchEventListener(const TouchCallback& callback) { _callback = callback; }

    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setTouchEnabled(bool enabled) { _touchEnabled = enabled; }
    bool isTouchEnabled() const { return _touchEnabled; }
    // Not bright: the disabled look (touches still work while enabled).
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    bool isHighlighted() const { return _highlighted; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallow; }

    // Whether a world-space point lies in the button's bounding box.
    bool hitTest(const Vec2& worldPoint) const;

    Sprite* getRendererNormal() const { return _normal; }
    Sprite* getRendererClicked() const { return _pressed; }
    Sprite* getRendererDisabled() const { return _disabled; }

    void onEnter() override;
    void onExit() override;

protected:
    Button() = default;
    ~Button() override;
    Sprite* loadLook(Sprite* old, const std::string& name, TextureResType type);
    void updateLook();
    void report(TouchEventType type);
    bool touchable() const;

    Sprite* _normal = nullptr;
    Sprite* _pressed = nullptr;
    Sprite* _disabled = nullptr;
    TouchCallback _callback;
    bool _enabled = true;
    bool _touchEnabled = true;
    bool _bright = true;
    bool _highlighted = false;
    bool _swallow = true;
    bool _tracking = false;
    RefPtr<EventListenerTouchOneByOne> _listener;
};

}  // namespace ui
}  // namespace engine
