/*
 * Writes flat placeholder PNGs from text lists. packImageLists finds the lists, and for each one
 * reads the text, lets parseImageList check it as a whole, then draws and saves its images one at
 * a time. A bad line therefore stops the run before any image of its own list is written, while
 * the images of earlier lists are already on disk.
 */
#include "tools/ImagePack.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "engine/Image.h"
#include "tools/PackFiles.h"
#include "tools/PlaceholderLabel.h"

namespace fs = std::filesystem;

namespace packer {
namespace {

const char* const kListSuffix = ".images.txt";
constexpr int kBorder = 2;
// readSide takes at most four digits, so a limit above 9999 needs that test changed too.
constexpr int kMaxSide = 2048;

bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// The length test comes first because the unsigned subtraction would wrap for a shorter string.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// *out is set before the range test, so it may hold an unusable number when this returns false.
bool readSide(const std::string& text, int* out) {
    if (text.empty() || text.size() > 4 || !std::all_of(text.begin(), text.end(), ::isdigit)) return false;
    *out = std::stoi(text);
    return *out >= 1 && *out <= kMaxSide;
}

// "#FF8000" is read as the pairs FF, 80 and 00, giving 255, 128 and 0.
bool readColour(const std::string& text, unsigned char rgb[3]) {
    if (text.size() != 7 || text[0] != '#' || !std::all_of(text.begin() + 1, text.end(), ::isxdigit)) return false;
    for (int c = 0; c < 3; ++c) rgb[c] = static_cast<unsigned char>(std::stoi(text.substr(1 + 2 * c, 2), nullptr, 16));
    return true;
}

// A relative path that stays inside the package and names a picture: a PNG,
// or a compressed texture name, which gets PNG data too (the image loader
// tells the kind by its first bytes, not by the name).
bool isPackageName(const std::string& name) {
    // A leading '/' would make the joined path ignore the output folder. Only a whole ".." part is
    // refused below, so "a..b.png" passes.
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos ||
        !(endsWith(name, ".png") || endsWith(name, ".pvr.ccz")))
        return false;
    for (const auto& part : fs::path(name))
        if (part == "..") return false;
    return true;
}

}  // namespace

bool parseImageList(const std::string& text, const std::string& fileName, std::vector<PlaceholderImage>* out,
                    std::string* error) {
    std::vector<PlaceholderImage> images;
    std::set<std::string> seen;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        auto bad = [&](const std::string& why) { return fail(error, fileName + ":" + std::to_string(lineNo) + ": " + why); };
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> w = lineWords(line);
        // lineWords gives no empty words, so w[0][0] exists once w is not empty. Only a '#' that
        // starts the first word makes a comment; in the fourth word it begins a colour.
        if (w.empty() || w[0][0] == '#') continue;
        if (w.size() != 3 && w.size() != 4) return bad("want 'FILE WIDTH HEIGHT [#RRGGBB]'");
        // A fresh image for each line keeps the default grey when there is no fourth word.
        PlaceholderImage image;
        image.file = w[0];
        if (!isPackageName(image.file)) return bad("'" + image.file + "' is no .png or .pvr.ccz name inside the package");
        if (!seen.insert(image.file).second) return bad("'" + image.file + "' is listed twice");
        if (!readSide(w[1], &image.width) || !readSide(w[2], &image.height))
            return bad("width and height must be whole numbers from 1 to " + std::to_string(kMaxSide));
        if (w.size() == 4 && !readColour(w[3], image.rgb)) return bad("colour must look like #RRGGBB");
        images.push_back(image);
    }
    if (images.empty()) return fail(error, fileName + ": no images");
    *out = std::move(images);
    return true;
}

std::vector<unsigned char> drawPlaceholder(const PlaceholderImage& image, const PlaceholderLabel* label) {
    std::vector<unsigned char> pixels(size_t(image.width) * size_t(image.height) * 4);
    for (int row = 0; row < image.height; ++row) {
        for (int col = 0; col < image.width; ++col) {
            // An image of 4 pixels or less on either side is all border.
            const bool border =
                row < kBorder || col < kBorder || row >= image.height - kBorder || col >= image.width - kBorder;
            unsigned char* p = &pixels[(size_t(row) * size_t(image.width) + size_t(col)) * 4];
            for (int c = 0; c < 3; ++c) p[c] = border ? static_cast<unsigned char>(image.rgb[c] / 2) : image.rgb[c];
            p[3] = 255;
        }
    }
    if (label)
        label->draw(pixels, image.width, 0, 0, image.width, image.height, PlaceholderLabel::shownName(image.file),
                    image.rgb);
    return pixels;
}

bool packImageLists(const std::string& assetsDir, const std::string& outDir, std::string* error) {
    std::vector<std::string> lists;
    if (!listFilesEnding(assetsDir, kListSuffix, &lists, error)) return false;
    std::error_code ec;
    // One label serves all lists. Its font path lies inside outDir, so the font must be there
    // before this call for the names to be drawn in it.
    const PlaceholderLabel label((fs::path(outDir) / PlaceholderLabel::kFontFile).string());
    for (const std::string& list : lists) {
        std::string text;
        std::vector<PlaceholderImage> images;
        // Parsing runs only when the read worked; either one leaves its own message in *error.
        if (!readWholeFile(list, &text, error) || !parseImageList(text, list, &images, error))
            return false;
        for (const PlaceholderImage& image : images) {
            const fs::path target = fs::path(outDir) / image.file;
            // image.file may hold folders, so the parent is made for each image.
            fs::create_directories(target.parent_path(), ec);
            if (ec) return fail(error, "cannot create " + target.parent_path().string() + ": " + ec.message());
            const std::vector<unsigned char> pixels = drawPlaceholder(image, &label);
            std::string why;
            if (!engine::Image::savePNG(target.string(), pixels.data(), image.width, image.height, &why))
                return fail(error, "cannot write " + target.string() + ": " + why);
        }
    }
    return true;
}

}  // namespace packer
