#include "weapons/GUN.h"

#include <cstdint>

std::vector<std::unique_ptr<GunShoot>> GUN::_hit_count;
bool GUN::_used_M = false;
bool GUN::_used_S = false;
bool GUN::_used_R = false;
bool GUN::_used_B = false;

int GUN::getHitRate() {
    if (_hit_count.empty()) return 100;
    int64_t hits = 0;
    for (const auto& shot : _hit_count)
        if (shot->hit) ++hits;
    return static_cast<int>(hits * 100 / static_cast<int64_t>(_hit_count.size()));
}

void GUN::clearGunShoot() {
    _hit_count.clear();
    _used_M = _used_S = _used_R = _used_B = false;
}
