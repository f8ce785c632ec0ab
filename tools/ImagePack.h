#pragma once
// Placeholder single images from small text lists (*.images.txt), for art
// the game loads as plain files rather than atlas frames.
//
// One image a line:  FILE WIDTH HEIGHT [#RRGGBB]
// FILE is the PNG's path inside the package ("loading_start.png"), sides
// from 1 to 2048; the colour defaults to mid grey. Blank lines and lines
// starting with '#' are ignored. Each image is a flat fill of its colour
// with a 2 px border of half its brightness, fully opaque.

#include <string>
#include <vector>

namespace packer {

struct PlaceholderImage {
    std::string file;
    int width = 0, height = 0;
    unsigned char rgb[3] = {128, 128, 128};
};

// A bad line gives "FILE:LINE: reason" in *error and false; so does a
// list without images, a name that leaves the package or a name twice.
bool parseImageList(const std::string& text, const std::string& fileName, std::vector<PlaceholderImage>* out,
                    std::string* error);

class PlaceholderLabel;

// The RGBA pixels of one image, rows top-down; with a label, the image's
// name is written inside it where it fits.
std::vector<unsigned char> drawPlaceholder(const PlaceholderImage& image, const PlaceholderLabel* label = nullptr);

// Writes the images of every *.images.txt under assetsDir into outDir (names
// written in the package's font when outDir holds it).
bool packImageLists(const std::string& assetsDir, const std::string& outDir, std::string* error);

}  // namespace packer
