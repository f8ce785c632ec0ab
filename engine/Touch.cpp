/*
 * Shifts the current point into the previous one before storing the new point.
 */
#include "engine/Touch.h"

namespace engine {

void Touch::setTouchInfo(int id, const Vec2& point, bool start) {
    _id = id;
    if (start) {
        _startPoint = point;
        _prevPoint = point;
    } else {
        _prevPoint = _point;
    }
    _point = point;
}

}  // namespace engine
