/*
 * Looks up the atlas region of an attachment's path and turns it into four placed corners with
 * matching texture coordinates. The attachment's placement must be filled in first, since the
 * corners are worked out from it once. Corners and coordinates share one order: bottom left,
 * bottom right, top left, top right.
 */
#include "engine/SkeletonAttachmentLoader.h"

#include <algorithm>
#include <cmath>

#include "engine/Geometry.h"
#include "engine/SkeletonData.h"

namespace engine {

SkeletonAttachmentLoader* SkeletonAttachmentLoader::create(SkeletonAtlas* atlas) {
    auto* loader = new (std::nothrow) SkeletonAttachmentLoader;
    if (!loader) return nullptr;
    loader->_atlas = atlas;
    return loader;
}

bool SkeletonAttachmentLoader::loadRegion(SkeletonRegionAttachment* a, std::string* error) const {
    const SkeletonAtlas::Region* region = _atlas ? _atlas->findRegion(a->path) : nullptr;
    if (!region) {
        if (error) *error = "the atlas has no region \"" + a->path + "\"";
        return false;
    }
    // Both sizes are divisors below, so an empty region has to stop here.
    if (region->originalWidth <= 0 || region->originalHeight <= 0) {
        if (error) *error = "atlas region \"" + a->path + "\" has no size";
        return false;
    }
    const SkeletonAtlas::Page& page = _atlas->getPages()[region->page];
    a->texture = page.texture.get();

    // The trimmed picture inside the attachment's box, in the attachment's
    // own space (centred on its placement), then turned and moved by it.
    const float sx = a->width / float(region->originalWidth) * a->scaleX;
    // With width 100, originalWidth 50 and scaleX 1, sx is 2. A region 40 wide at offsetX 5 then
    // spans from -50 + 10 = -40 to -40 + 80 = 40.
    const float sy = a->height / float(region->originalHeight) * a->scaleY;
    const float left = -a->width / 2.f * a->scaleX + float(region->offsetX) * sx;
    const float bottom = -a->height / 2.f * a->scaleY + float(region->offsetY) * sy;
    const float right = left + float(region->width) * sx, top = bottom + float(region->height) * sy;
    const float angle = degreesToRadians(a->rotation), cs = std::cos(angle), sn = std::sin(angle);
    const float local[8] = {left, bottom, right, bottom, left, top, right, top};
    for (int i = 0; i < 4; ++i) {
        const float px = local[i * 2], py = local[i * 2 + 1];
        a->corners[i * 2] = a->x + cs * px - sn * py;
        a->corners[i * 2 + 1] = a->y + sn * px + cs * py;
    }

    const float w = float(page.width > 0 ? page.width : 1), h = float(page.height > 0 ? page.height : 1);
    // A rotated region covers its height across the page and its width down it, so the two swap
    // before the far edges are found.
    const float across = float(region->rotated ? region->height : region->width);
    const float down = float(region->rotated ? region->width : region->height);
    const float u = float(region->x) / w, v = float(region->y) / h;
    const float u2 = (float(region->x) + across) / w, v2 = (float(region->y) + down) / h;
    if (region->rotated) {
        // Stored turned counter-clockwise: the picture's top edge runs up
        // the block's left side.
        const float uv[8] = {u2, v2, u2, v, u, v2, u, v};
        std::copy(uv, uv + 8, a->uvs);
    } else {
        const float uv[8] = {u, v2, u2, v2, u, v, u2, v};
        std::copy(uv, uv + 8, a->uvs);
    }
    return true;
}

}  // namespace engine
