/*
 * Turns skeleton manifests into a JSON file, a text atlas and a page image per listed skeleton.
 * packSkeletonManifests reads each list, parseSkeletonManifest checks it whole before anything of
 * that list is written, and the resulting specs drive both the atlas frames and skeletonJson.
 * These two outputs must agree on region names, box sizes and whether there is an overlay, so they
 * share hasOverlay, overlayWidth and overlayHeight. The parser's checks on names and sizes are
 * what allow later steps to build paths and JSON from them directly.
 */
#include "tools/SkeletonPack.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "engine/Image.h"
#include "tools/AtlasPack.h"
#include "tools/PackFiles.h"

namespace fs = std::filesystem;

namespace packer {
namespace {

const char* const kListSuffix = ".skeletons.txt";
constexpr int kMinSide = 8, kMaxSide = 1024;

bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Letters, digits and '_' only, plus inner dots when dots is true. A leading dot is refused in
// both cases, which rules out "." and "..".
bool plainName(const std::string& name, bool dots) {
    if (name.empty() || name[0] == '.' || name.size() > 64) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && !(dots && c == '.')) return false;
    return true;
}

// Since plainName gets no dots here, a ".." part cannot lead out of the output folder. "a//b"
// fails on its empty part; a trailing '/' is tested up front because getline would not report an
// empty last part.
bool safeFolder(const std::string& folder) {
    if (folder.empty() || folder.front() == '/' || folder.back() == '/') return false;
    std::stringstream parts(folder);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (!plainName(part, false)) return false;
    return true;
}

bool readSize(const std::string& text, int* w, int* h) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    auto side = [](const std::string& s, int* out) {
        // Four digits at most keep atoi from overflowing. "140x192" gives 140 and 192, while
        // "140x192x3" fails because the second side, "192x3", is not all digits.
        if (s.empty() || s.size() > 4 || !std::all_of(s.begin(), s.end(), ::isdigit)) return false;
        *out = std::atoi(s.c_str());
        return *out >= kMinSide && *out <= kMaxSide;
    };
    return side(text.substr(0, x), w) && side(text.substr(x + 1), h);
}

bool readSeconds(const std::string& text, float* out) {
    if (text.empty() || text.size() > 8) return false;
    // strtod alone would also take signs, exponents and words such as "nan". Text like "1.2.3"
    // passes this loop but stops strtod at the second dot, so the end check refuses it.
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || v < 0.5 || v > 1.5) return false;
    *out = float(v);
    return true;
}

std::string num(double v) {
    // Rounding residue of cos and sin, such as 1e-15 for a right angle, is written as a plain 0,
    // and "-0" cannot appear.
    if (std::fabs(v) < 1e-6) v = 0.0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// Nothing is escaped: the names that reach this from the parser contain no quotes, backslashes or
// control characters.
std::string jsonString(const std::string& s) { return "\"" + s + "\""; }

// The travel of a there-and-back move: 140x192 gives 21, and the smallest figure, 8x8, is raised
// from 1 to 4.
int amplitude(const SkeletonSpec& spec) {
    return std::max(4, int(std::lround(0.15 * double(std::min(spec.width, spec.height)))));
}

// A 140x192 figure gets an 84x48 overlay; for 8x8 the height would be 2 and is raised to 4.
int overlayWidth(const SkeletonSpec& spec) { return std::max(4, spec.width * 3 / 5); }
int overlayHeight(const SkeletonSpec& spec) { return std::max(4, spec.height / 4); }

// A there-and-back translation: out to (dx, dy) at half time, eased, and back.
std::string outAndBack(float seconds, double dx, double dy) {
    // The curve belongs to the first key, so the way out is eased and the way back has no curve of
    // its own. First and last key are both at zero, so the animation repeats without a jump.
    return "[{\"time\":0,\"x\":0,\"y\":0,\"curve\":[0.25,0,0.75,1]},{\"time\":" + num(seconds / 2.0) +
           ",\"x\":" + num(dx) + ",\"y\":" + num(dy) + "},{\"time\":" + num(seconds) + ",\"x\":0,\"y\":0}]";
}

}  // namespace

// Decides in skeletonJson whether the overlay bone, slot and attachment exist, and in the packer
// whether their atlas region does.
bool SkeletonSpec::hasOverlay() const {
    for (const SkeletonAnimationSpec& a : animations)
        if (a.kind == SkeletonAnimationSpec::Kind::Track1) return true;
    return false;
}

// Stops at the first bad line. *out is assigned at the very end, so a failure leaves it as it was.
bool parseSkeletonManifest(const std::string& text, const std::string& fileName, SkeletonManifest* out,
                           std::string* error) {
    SkeletonManifest manifest;
    std::set<std::string> files;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        auto bad = [&](const std::string& why) { return fail(error, fileName + ":" + std::to_string(lineNo) + ": " + why); };
        const std::vector<std::string> w = lineWords(line);
        if (w.empty() || w[0][0] == '#') continue;
        // An empty folder marks that the folder line is still to come; safeFolder never accepts an
        // empty one, so this branch succeeds once.
        if (manifest.folder.empty()) {
            if (w.size() != 1 || !safeFolder(w[0])) return bad("the first line names the package folder, got \"" + line + "\"");
            manifest.folder = w[0];
            continue;
        }
        if (w.size() < 3) return bad("want 'NAME WIDTHxHEIGHT ANIMATION:SECONDS[:KIND]...'");
        SkeletonSpec spec;
        spec.name = w[0];
        if (!plainName(spec.name, true)) return bad("\"" + spec.name + "\" is no plain file name");
        // The name becomes three file names in one folder, so a second entry would overwrite the
        // first.
        if (!files.insert(spec.name).second) return bad("\"" + spec.name + "\" is listed twice");
        if (!readSize(w[1], &spec.width, &spec.height))
            return bad("size must look like 140x192, sides " + std::to_string(kMinSide) + " to " + std::to_string(kMaxSide));
        // Declared per skeleton: two skeletons may both have an "idle", but one may not have it
        // twice, as the names become keys of one JSON object.
        std::set<std::string> names;
        for (size_t i = 2; i < w.size(); ++i) {
            std::vector<std::string> parts;
            std::stringstream fields(w[i]);
            for (std::string f; std::getline(fields, f, ':');) parts.push_back(f);
            if (parts.size() < 2 || parts.size() > 3) return bad("want ANIMATION:SECONDS[:KIND], got \"" + w[i] + "\"");
            SkeletonAnimationSpec a;
            a.name = parts[0];
            if (!plainName(a.name, false)) return bad("\"" + a.name + "\" is no plain animation name");
            if (!names.insert(a.name).second) return bad("animation \"" + a.name + "\" is listed twice");
            if (!readSeconds(parts[1], &a.seconds)) return bad("\"" + w[i] + "\" must last 0.5 to 1.5 seconds");
            if (parts.size() == 3) {
                if (parts[2] == "move") a.kind = SkeletonAnimationSpec::Kind::Move;
                else if (parts[2] == "track1") a.kind = SkeletonAnimationSpec::Kind::Track1;
                else if (parts[2] == "rise") a.kind = SkeletonAnimationSpec::Kind::Rise;
                else if (parts[2] == "sink") a.kind = SkeletonAnimationSpec::Kind::Sink;
                else return bad("unknown kind \"" + parts[2] + "\" (move, track1, rise or sink)");
            }
            spec.animations.push_back(a);
        }
        manifest.skeletons.push_back(spec);
    }
    if (manifest.folder.empty()) return fail(error, fileName + ": no folder line");
    if (manifest.skeletons.empty()) return fail(error, fileName + ": no skeletons");
    *out = std::move(manifest);
    return true;
}

// Builds the text front to back in one string. The specs are taken as already checked; nothing is
// validated here.
std::string skeletonJson(const SkeletonSpec& spec) {
    using Kind = SkeletonAnimationSpec::Kind;
    const bool overlay = spec.hasOverlay();
    const double w = spec.width, h = spec.height;
    std::string j = "{\"skeleton\":{\"width\":" + num(w) + ",\"height\":" + num(h) + "},\n";
    j += "\"bones\":[{\"name\":\"root\"},{\"name\":\"body\",\"parent\":\"root\",\"length\":" + num(h) + "}";
    // As a child of body, the overlay follows the body's moves, while track1 animations key the
    // overlay bone alone.
    if (overlay) j += ",{\"name\":\"overlay\",\"parent\":\"body\",\"y\":" + num(h * 0.75) + "}";
    j += "],\n\"slots\":[{\"name\":\"body\",\"bone\":\"body\",\"attachment\":\"body\"}";
    if (overlay) j += ",{\"name\":\"overlay\",\"bone\":\"overlay\",\"attachment\":\"overlay\"}";
    // The path must equal the region name written to the atlas. A y of half the height puts the
    // box's lower edge on the origin, where the figure stands.
    j += "],\n\"skins\":[{\"name\":\"default\",\"attachments\":{\"body\":{\"body\":{\"path\":" + jsonString(spec.name) +
         ",\"y\":" + num(h / 2.0) + ",\"width\":" + num(w) + ",\"height\":" + num(h) + "}}";
    if (overlay)
        j += ",\"overlay\":{\"overlay\":{\"path\":" + jsonString(spec.name + "_top") + ",\"width\":" +
             num(overlayWidth(spec)) + ",\"height\":" + num(overlayHeight(spec)) + "}}";
    j += "}}],\n\"animations\":{";
    // Counted ahead of the main loop because each direction depends on the total of its kind.
    size_t moves = 0, overlays = 0;
    for (const SkeletonAnimationSpec& a : spec.animations) {
        if (a.kind == Kind::Move) ++moves;
        if (a.kind == Kind::Track1) ++overlays;
    }
    size_t move = 0, over = 0;
    const double amp = amplitude(spec), pi = std::acos(-1.0);
    for (size_t i = 0; i < spec.animations.size(); ++i) {
        const SkeletonAnimationSpec& a = spec.animations[i];
        std::string bone = "body", keys;
        if (a.kind == Kind::Move || a.kind == Kind::Track1) {
            const bool top = a.kind == Kind::Track1;
            // Spreads the animations of a kind evenly round the circle. With four moves and an
            // amplitude of 21 they go to (21,0), (0,21), (-21,0) and (0,-21). Moves and track1
            // animations are counted apart.
            const double angle = 2.0 * pi * double(top ? over++ : move++) / double(top ? overlays : moves);
            keys = outAndBack(a.seconds, amp * std::cos(angle), amp * std::sin(angle));
            if (top) bone = "overlay";
        } else {
            // Rise and sink have two keys and do not return: at height 192, rise runs from -192 to
            // 0 and sink from 0 to -192.
            const double from = a.kind == Kind::Rise ? -h : 0.0, to = a.kind == Kind::Rise ? 0.0 : -h;
            keys = "[{\"time\":0,\"x\":0,\"y\":" + num(from) + "},{\"time\":" + num(a.seconds) + ",\"x\":0,\"y\":" +
                   num(to) + "}]";
        }
        j += std::string(i ? "," : "") + "\n" + jsonString(a.name) + ":{\"bones\":{" + jsonString(bone) +
             ":{\"translate\":" + keys + "}}}";
    }
    j += "\n}}\n";
    return j;
}

// Stops at the first failure; files already written for earlier skeletons stay in outDir.
bool packSkeletonManifests(const std::string& assetsDir, const std::string& outDir, std::string* error) {
    std::vector<std::string> lists;
    if (!listFilesEnding(assetsDir, kListSuffix, &lists, error)) return false;
    std::error_code ec;
    for (const std::string& list : lists) {
        std::string text;
        SkeletonManifest manifest;
        if (!readWholeFile(list, &text, error) || !parseSkeletonManifest(text, list, &manifest, error))
            return false;
        const fs::path folder = fs::path(outDir) / manifest.folder;
        fs::create_directories(folder, ec);
        // The error code is tested, not the return value, which is also false when the folder
        // already exists.
        if (ec) return fail(error, "cannot create " + folder.string() + ": " + ec.message());
        for (const SkeletonSpec& spec : manifest.skeletons) {
            AtlasList atlas;
            atlas.name = manifest.folder + "/" + spec.name;
            AtlasFrame body;
            body.name = spec.name;
            body.width = spec.width;
            body.height = spec.height;
            atlas.frames.push_back(body);
            if (spec.hasOverlay()) {
                AtlasFrame top;
                top.name = spec.name + "_top";
                top.width = overlayWidth(spec);
                top.height = overlayHeight(spec);
                atlas.frames.push_back(top);
            }
            int pageW = 0, pageH = 0;
            // Must come before drawing and before the atlas text, which use the page size and the
            // frame positions.
            if (!packFrames(&atlas, &pageW, &pageH, error)) return false;
            const std::vector<unsigned char> pixels = drawAtlas(atlas, pageW, pageH);
            std::string why;
            const fs::path png = folder / (spec.name + ".png");
            if (!engine::Image::savePNG(png.string(), pixels.data(), pageW, pageH, &why))
                return fail(error, "cannot write " + png.string() + ": " + why);
            std::string text = spec.name + ".png\nsize: " + std::to_string(pageW) + "," + std::to_string(pageH) +
                               "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
            // Frames are neither rotated nor trimmed, so size and orig are the same and the offset
            // is zero.
            for (const AtlasFrame& f : atlas.frames) {
                const std::string size = std::to_string(f.width) + ", " + std::to_string(f.height);
                text += f.name + "\n  rotate: false\n  xy: " + std::to_string(f.x) + ", " + std::to_string(f.y) +
                        "\n  size: " + size + "\n  orig: " + size + "\n  offset: 0, 0\n  index: -1\n";
            }
            if (!writeWholeFile((folder / (spec.name + ".atlas")).string(), text, error) ||
                !writeWholeFile((folder / (spec.name + ".json")).string(), skeletonJson(spec), error))
                return false;
        }
    }
    return true;
}

}  // namespace packer
