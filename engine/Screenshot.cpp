/*
 * Reads the drawn frame back from the live renderer, packs it to three bytes a pixel and hands it
 * to the PNG writer.
 */
#include "engine/Screenshot.h"

#include <cstdint>
#include <vector>

#include "engine/GLRenderer.h"
#include "engine/Image.h"
#include "engine/Log.h"

namespace engine {

bool saveScreenshot(const std::string& pngPath, std::string* error) {
    // Logs the reason and yields false, so an early exit is one statement; error may be null.
    auto fail = [&](const std::string& reason) {
        logError("render", "screenshot " + pngPath + ": " + reason);
        if (error) *error = reason;
        return false;
    };
    GLRenderer* renderer = GLRenderer::current();
    if (!renderer || !renderer->hasContext()) return fail("no renderer, nothing is drawn");
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!renderer->readScreen(&rgba, &width, &height)) return fail("the frame could not be read");
    // The screen is opaque: keep colour only.
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    // i steps over four-byte pixels and j over three-byte ones: pixel 2 is read from byte 8 and
    // written at byte 6.
    for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    return Image::savePNG(pngPath, rgb.data(), width, height, false, error);
}

}  // namespace engine
