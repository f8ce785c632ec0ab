/*
 * Holds the one shared explosion reference, allocated once and never freed.
 */
#include "enemies/ThrowerItemStyle.h"

engine::RefPtr<engine::Animation>& ThrowerItemStyle::_animBoom = *new engine::RefPtr<engine::Animation>;
