/*
 * Turns a text list of named frames into a placeholder texture and the property list that
 * describes it. packAtlasFile runs the whole path: parseAtlasList checks the text and builds an
 * AtlasList, packFrames gives each frame its place and fixes the texture's size, then drawAtlas
 * and atlasPlist turn that same list into pixels and text. Both of them read the places stored in
 * the frames, so packFrames must run first and its width and height must be passed on unchanged.
 */
#include "tools/AtlasPack.h"

#include "tools/PlaceholderLabel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/Image.h"
#include "tools/PackFiles.h"

namespace packer {
namespace {

constexpr int kGap = 2;
constexpr int kMaxSide = 4096;
// With the gap added, a frame of 2048 needs 2050 pixels, which rounds up to a side of 4096, so one
// frame of the largest size still fits kMaxSide.
constexpr int kMaxFrameSide = 2048;
constexpr int kBorder = 2;
// Counts names, not the last number: 0..999 is allowed and 0..1000 is refused.
constexpr int kMostInRun = 1000;

// Lets a caller report and leave in one statement; a null error just drops the message.
bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Also takes off the CR that std::getline leaves on a CR LF line. The casts matter because isspace
// is undefined for negative char values.
std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// The length limit keeps std::stoi in range, and a sign is refused as a non-digit. *out changes
// only on success.
bool parseSide(const std::string& token, int* out) {
    if (token.empty() || token.size() > 5) return false;
    for (char c : token)
        if (c < '0' || c > '9') return false;
    const int v = std::stoi(token);
    if (v < 1 || v > kMaxFrameSide) return false;
    *out = v;
    return true;
}

// The name is joined to the output folder, and a leading '/' would make the joined path ignore
// that folder. A trailing '/' needs its own test because std::getline gives no empty last part for
// it, while the loop does catch the empty part in "UI//Menu".
bool safeAtlasName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/' || name.find('\\') != std::string::npos)
        return false;
    std::stringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part.empty() || part == "." || part == "..") return false;
    for (char c : name)
        if (std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

int powerOfTwoAtLeast(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// A well-spread hue per frame index, fully saturated, fairly bright.
void frameColour(size_t index, unsigned char rgb[3]) {
    // The fraction of index * 0.618034 is a place on the colour wheel, stretched to six sectors; f
    // is the position inside one. Index 1 gives hue 3.708, so sector 3 with f 0.708 and value 0.8:
    // red 0.2, green about 0.375 and blue 0.8, or 51, 95, 204 in bytes.
    const float hue = std::fmod(float(index) * 0.618034f, 1.f) * 6.f;
    const float value = index % 2 ? 0.8f : 0.95f;
    const float f = hue - std::floor(hue);
    const float p = value * 0.25f, q = value * (1.f - 0.75f * f), t = value * (0.25f + 0.75f * f);
    float r, g, b;
    switch (int(hue) % 6) {
        case 0: r = value, g = t, b = p; break;
        case 1: r = q, g = value, b = p; break;
        case 2: r = p, g = value, b = t; break;
        case 3: r = p, g = q, b = value; break;
        case 4: r = t, g = p, b = value; break;
        default: r = value, g = p, b = q; break;
    }
    rgb[0] = static_cast<unsigned char>(r * 255.f);
    rgb[1] = static_cast<unsigned char>(g * 255.f);
    rgb[2] = static_cast<unsigned char>(b * 255.f);
}

bool allDigits(const std::string& s) {
    if (s.empty() || s.size() > 5) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The names of a run "stem<first>..<last>rest"; false when `name` is no run
// (no ".." with digits on both sides). A run that is one but bad gives
// *bad.
bool runNames(const std::string& name, std::vector<std::string>* names, std::string* bad) {
    // Grows outwards from the first ".." over the digits on each side. For "boom_1_0..27.png"
    // first is "0" and last is "27", leaving the stem "boom_1_" and the rest ".png".
    const size_t dots = name.find("..");
    if (dots == std::string::npos) return false;
    size_t from = dots;
    while (from > 0 && std::isdigit(static_cast<unsigned char>(name[from - 1]))) --from;
    size_t to = dots + 2;
    while (to < name.size() && std::isdigit(static_cast<unsigned char>(name[to]))) ++to;
    const std::string first = name.substr(from, dots - from), last = name.substr(dots + 2, to - dots - 2);
    if (first.empty() || last.empty()) return false;
    // allDigits must come before the std::stoi calls: it limits the length, and a longer string of
    // digits could be beyond int and throw.
    if (!allDigits(first) || !allDigits(last) || std::stoi(first) > std::stoi(last) ||
        std::stoi(last) - std::stoi(first) >= kMostInRun) {
        *bad = "a numbered run counts up from its first number to its last, at most " + std::to_string(kMostInRun) +
               " names: \"" + name + "\"";
        // True with *bad set means a run that must be refused, so the caller has to test *bad as
        // well as the result.
        return true;
    }
    const std::string stem = name.substr(0, from), rest = name.substr(to);
    // std::to_string writes no leading zeros, so "a_08..10" names a_8, a_9 and a_10.
    for (int i = std::stoi(first); i <= std::stoi(last); ++i) names->push_back(stem + std::to_string(i) + rest);
    return true;
}

}  // namespace

bool parseAtlasList(const std::string& text, const std::string& fileName, AtlasList* out, std::string* error) {
    // Built locally and moved to *out only at the end, so a failed parse leaves the caller's list
    // as it was.
    AtlasList list;
    // Holds single names and the expanded names of runs alike, since each becomes a key in the
    // plist: "a_1.png" clashes with "a_0..3.png".
    std::set<std::string> names;
    std::stringstream lines(text);
    std::string raw;
    int lineNo = 0;
    auto bad = [&](const std::string& why) { return fail(error, fileName + ":" + std::to_string(lineNo) + ": " + why); };
    while (std::getline(lines, raw)) {
        ++lineNo;
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        // An empty list.name means the name line is still to come; safeAtlasName refuses an empty
        // name, so this branch succeeds just once.
        if (list.name.empty()) {
            if (!safeAtlasName(line)) return bad("atlas name must be a relative path without '..': \"" + line + "\"");
            list.name = line;
            continue;
        }
        const std::vector<std::string> parts = lineWords(line);
        if (parts.size() != 3 && !(parts.size() == 9 && parts[3] == "in" && parts[6] == "at"))
            return bad("expected \"frameName width height\" or \"frameName width height in pictureWidth "
                       "pictureHeight at x y\", got \"" + line + "\"");
        AtlasFrame frame;
        frame.name = parts[0];
        if (!parseSide(parts[1], &frame.width) || !parseSide(parts[2], &frame.height))
            return bad("frame size must be whole numbers from 1 to " + std::to_string(kMaxFrameSide) + ": \"" +
                       line + "\"");
        // Without a placement the picture is the box itself at 0, 0, which makes the plist offset
        // zero.
        frame.pictureWidth = frame.width;
        frame.pictureHeight = frame.height;
        if (parts.size() == 9) {
            if (!parseSide(parts[4], &frame.pictureWidth) || !parseSide(parts[5], &frame.pictureHeight))
                return bad("picture size must be whole numbers from 1 to " + std::to_string(kMaxFrameSide) + ": \"" +
                           line + "\"");
            // parseSide would refuse 0, which is a valid place. allDigits allows at most 99999, so
            // the sums below cannot overflow.
            if (!allDigits(parts[7]) || !allDigits(parts[8]))
                return bad("a box's place must be whole numbers from 0: \"" + line + "\"");
            frame.boxX = std::stoi(parts[7]);
            frame.boxY = std::stoi(parts[8]);
            if (frame.boxX + frame.width > frame.pictureWidth || frame.boxY + frame.height > frame.pictureHeight)
                return bad("the box must lie inside its picture: \"" + line + "\"");
        }
        std::string badRun;
        if (runNames(frame.name, &frame.names, &badRun) && !badRun.empty()) return bad(badRun);
        if (frame.names.empty()) {
            if (!names.insert(frame.name).second) return bad("frame \"" + frame.name + "\" is listed twice");
        } else {
            for (const std::string& one : frame.names)
                if (!names.insert(one).second) return bad("frame \"" + one + "\" is listed twice");
        }
        list.frames.push_back(frame);
    }
    if (list.name.empty()) return fail(error, fileName + ": no atlas name");
    if (list.frames.empty()) return fail(error, fileName + ": no frames");
    *out = std::move(list);
    return true;
}

// Shelf packing: frames go left to right in rows, and the whole layout is tried again with twice
// the side until it fits or the side passes kMaxSide.
bool packFrames(AtlasList* list, int* width, int* height, std::string* error) {
    long long area = 0;
    int widest = 0;
    for (const AtlasFrame& f : list->frames) {
        area += (long long)(f.width + kGap) * (f.height + kGap);
        widest = std::max(widest, f.width + kGap);
    }
    // Tallest first, so each shelf wastes little.
    std::vector<size_t> order(list->frames.size());
    // Indexes are sorted instead of the frames, because drawAtlas picks colours by place in the
    // list. The stable sort leaves frames of equal height in list order, so the same list gives
    // the same layout.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [list](size_t a, size_t b) { return list->frames[a].height > list->frames[b].height; });

    // Starts from the larger of the area's square root and the widest frame, gaps included. Three
    // 96 x 96 frames count 98 x 98 each, 28812 in all, whose root rounds up to 170, so the first
    // try is 256.
    int side = powerOfTwoAtLeast(std::max(widest, int(std::ceil(std::sqrt(double(area))))));
    for (; side <= kMaxSide; side <<= 1) {
        int x = 0, y = 0, shelf = 0;
        bool fits = true;
        for (size_t i : order) {
            AtlasFrame& f = list->frames[i];
            // Only the frame itself must fit, not the gap after it. In the example above the third
            // frame would end at 196 + 96 = 292, so it opens a new shelf at y 98.
            if (x + f.width > side) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            if (y + f.height > side) {
                fits = false;
                break;
            }
            f.x = x;
            f.y = y;
            x += f.width + kGap;
            shelf = std::max(shelf, f.height + kGap);
        }
        // Places left by a failed try are overwritten by the one that fits. The width then stays
        // the full side, but the height shrinks to what the shelves use: two 96 x 96 frames share
        // one shelf of 98, giving 256 x 128.
        if (!fits) continue;
        *width = side;
        *height = powerOfTwoAtLeast(y + shelf);
        return true;
    }
    return fail(error, "atlas " + list->name + " does not fit in " + std::to_string(kMaxSide) + " x " +
                           std::to_string(kMaxSide));
}

std::vector<unsigned char> drawAtlas(const AtlasList& list, int width, int height, const PlaceholderLabel* label) {
    // Zero filled, so the gaps and the unused area stay fully transparent.
    std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4, 0);
    for (size_t i = 0; i < list.frames.size(); ++i) {
        const AtlasFrame& f = list.frames[i];
        unsigned char fill[3];
        frameColour(i, fill);
        for (int row = 0; row < f.height; ++row) {
            for (int col = 0; col < f.width; ++col) {
                const bool border = row < kBorder || col < kBorder || row >= f.height - kBorder ||
                                    col >= f.width - kBorder;
                unsigned char* p = &pixels[(size_t(f.y + row) * size_t(width) + size_t(f.x + col)) * 4];
                for (int c = 0; c < 3; ++c) p[c] = border ? static_cast<unsigned char>(fill[c] / 2) : fill[c];
                p[3] = 255;
            }
        }
        if (label) label->draw(pixels, width, f.x, f.y, f.width, f.height, PlaceholderLabel::shownName(f.name), fill);
    }
    return pixels;
}

std::string atlasPlist(const AtlasList& list, const std::string& textureFile, int width, int height) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      << "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const AtlasFrame& f : list.frames) {
        const std::string size = "{" + std::to_string(f.width) + "," + std::to_string(f.height) + "}";
        // Zero is the field's default, for a frame that did not come from parseAtlasList; the
        // picture is then the box.
        const int pictureWidth = f.pictureWidth > 0 ? f.pictureWidth : f.width;
        const int pictureHeight = f.pictureHeight > 0 ? f.pictureHeight : f.height;
        const std::string picture = "{" + std::to_string(pictureWidth) + "," + std::to_string(pictureHeight) + "}";
        // The box's centre from the picture's centre (y up); its rectangle
        // in the picture from the top-left corner (y down).
        const auto half = [](int twice) {
            // A stream prints 1 / 2.0 as "0.5" and 4 / 2.0 as "2", where std::to_string would add
            // trailing zeros.
            std::ostringstream number;
            number << twice / 2.0;
            return number.str();
        };
        // Doubled so the centres stay whole numbers until half divides them. A 66 x 121 box in 304
        // x 240 at 0, 60 gives -238 and 1, so the offset is {-119,0.5}; its top edge lies 240 - 60
        // - 121 = 59 pixels below the picture's top.
        const int twiceX = 2 * f.boxX + f.width - pictureWidth, twiceY = 2 * f.boxY + f.height - pictureHeight;
        const std::string offset = "{" + half(twiceX) + "," + half(twiceY) + "}";
        const std::string placed = "{{" + std::to_string(f.boxX) + "," +
                                   std::to_string(pictureHeight - f.boxY - f.height) + "}," + size + "}";
        // A run's names all stand for its one box.
        for (const std::string& name : f.names.empty() ? std::vector<std::string>{f.name} : f.names)
            o << "        <key>" << xmlEscape(name) << "</key>\n        <dict>\n"
              << "            <key>frame</key>\n            <string>{{" << f.x << "," << f.y << "}," << size
              << "}</string>\n"
              << "            <key>offset</key>\n            <string>" << offset << "</string>\n"
              << "            <key>rotated</key>\n            <false/>\n"
              << "            <key>sourceColorRect</key>\n            <string>" << placed << "</string>\n"
              << "            <key>sourceSize</key>\n            <string>" << picture << "</string>\n"
              << "        </dict>\n";
    }
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>2</integer>\n"
      << "        <key>realTextureFileName</key>\n        <string>" << xmlEscape(textureFile) << "</string>\n"
      << "        <key>size</key>\n        <string>{" << width << "," << height << "}</string>\n"
      << "        <key>textureFileName</key>\n        <string>" << xmlEscape(textureFile) << "</string>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    return o.str();
}

bool packAtlasFile(const std::string& listPath, const std::string& outDir, std::string* error) {
    std::string text;
    if (!readWholeFile(listPath, &text, error)) return false;
    AtlasList list;
    if (!parseAtlasList(text, listPath, &list, error)) return false;
    int width = 0, height = 0;
    if (!packFrames(&list, &width, &height, error)) return false;

    namespace fs = std::filesystem;
    const fs::path base = fs::path(outDir) / list.name;
    std::error_code ec;
    fs::create_directories(base.parent_path(), ec);
    if (ec) return fail(error, "cannot create " + base.parent_path().string() + ": " + ec.message());
    const std::string png = base.string() + ".png";
    // The font is looked up in outDir, so it must have been copied there before this call for the
    // labels to use it.
    const PlaceholderLabel label((fs::path(outDir) / PlaceholderLabel::kFontFile).string());
    const std::vector<unsigned char> pixels = drawAtlas(list, width, height, &label);
    std::string why;
    if (!engine::Image::savePNG(png, pixels.data(), width, height, &why))
        return fail(error, "cannot write " + png + ": " + why);
    // Written last, so there is no new plist when the picture could not be saved. It names the
    // texture by file name alone, without folders.
    return writeWholeFile(base.string() + ".plist", atlasPlist(list, base.filename().string() + ".png", width, height),
                          error);
}

}  // namespace packer
