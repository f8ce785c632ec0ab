#pragma once
// One finger's touch, in design coordinates (origin bottom left).

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    Touch() = default;
    int getId() const { return _id; }
    Vec2 getLocation() const { return _point; }
    Vec2 getPreviousLocation() const { return _prevPoint; }
    Vec2 getStartLocation() const { return _startPoint; }
    Vec2 getDelta() const { return _point - _prevPoint; }

    // Set by the dispatcher: the first call of a touch also sets its start.
    void setTouchInfo(int id, const Vec2& point, bool start);

private:
    int _id = 0;
    Vec2 _point, _prevPoint, _startPoint;
};

}  // namespace engine
