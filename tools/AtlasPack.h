#pragma once
// Placeholder atlases from small text lists.
//
// A list names the atlas on its first line ("UI/Menu_Main" gives
// UI/Menu_Main.plist and UI/Menu_Main.png), then one frame a line:
//   frameName width height
// or a numbered run of frames of one size:
//   stem<first>..<last>.ext width height
// ("boom_1_0..27.png 96 96" names boom_1_0.png to boom_1_27.png), drawn
// as one box labelled with the run, each name still a frame of its own.
// Either form may place its box inside a larger picture:
//   frameName width height in pictureWidth pictureHeight at x y
// ("wing.png 66 121 in 304 240 at 0 60": a 304 x 240 picture whose only
// drawn part is the 66 x 121 box whose lower-left corner is 60 px up its
// left edge); the plist then gives the picture's size and the box's offset,
// so a sprite of the frame measures and anchors as the whole picture.
// Blank lines and lines starting with '#' are ignored. Frames are
// shelf-packed into one PNG, each a flat colour of its own with a 2 px
// darker border, and described by a property list in the common format 2.

#include <string>
#include <vector>

namespace packer {

struct AtlasFrame {
    std::string name;                // the frame, or the run as listed (the box's label)
    std::vector<std::string> names;  // a run's frames; empty for a single frame
    int width = 0, height = 0;
    int x = 0, y = 0;  // place in the texture, set by packFrames
    // The picture the box lies in (its own size when not placed), and the
    // box's lower-left corner in it, y up.
    int pictureWidth = 0, pictureHeight = 0;
    int boxX = 0, boxY = 0;
};

struct AtlasList {
    std::string name;  // relative path without extension
    std::vector<AtlasFrame> frames;
};

// Reads a list; a bad line gives "FILE:LINE: reason" in *error and false.
bool parseAtlasList(const std::string& text, const std::string& fileName, AtlasList* out, std::string* error);

// Places the frames (2 px apart) in a texture whose sides are powers of two.
bool packFrames(AtlasList* list, int* width, int* height, std::string* error);

class PlaceholderLabel;

// The RGBA pixels of a packed atlas, rows top-down; with a label, each
// frame's name is written inside its box where it fits.
std::vector<unsigned char> drawAtlas(const AtlasList& list, int width, int height,
                                     const PlaceholderLabel* label = nullptr);

// The property list text for a packed atlas whose texture is `textureFile`.
std::string atlasPlist(const AtlasList& list, const std::string& textureFile, int width, int height);

// Reads the list file, packs it and writes the PNG and the plist under outDir
// (frame names written in the package's font when outDir holds it).
bool packAtlasFile(const std::string& listPath, const std::string& outDir, std::string* error);

}  // namespace packer
