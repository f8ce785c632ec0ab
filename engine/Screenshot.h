#pragma once
// A PNG of the frame the renderer last drew (call it after the scene was
// drawn). False, with the reason in *error and the log, when no renderer
// lives or the file cannot be written.

#include <string>

namespace engine {

bool saveScreenshot(const std::string& pngPath, std::string* error = nullptr);

}  // namespace engine
