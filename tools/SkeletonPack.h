#pragma once
// Placeholder skeletons from a manifest (*.skeletons.txt): for each line a
// skeleton JSON, its text atlas and the atlas page PNG.
//
// The first line names the package folder ("Textures/Spines"), then one
// skeleton a line:
//   NAME WIDTHxHEIGHT ANIMATION:SECONDS[:KIND]...
// NAME gives NAME.json, NAME.atlas and NAME.png; WIDTH and HEIGHT (8 to
// 1024) are the figure's size in the file's units. Each animation lasts
// 0.5 to 1.5 s. KIND is one of
//   move    (the default) the body goes out and back in a direction of its
//           own, so every animation of a skeleton moves differently;
//   track1  the same for the overlay bone, for animations played on
//           track 1: they leave the body to track 0;
//   rise    the body comes up from one figure height below the ground;
//   sink    the body goes down one figure height below the ground.
// Blank lines and lines starting with '#' are ignored.
//
// A skeleton has a root bone, a body bone with a box of the figure's size
// standing on the origin, and, when it has track-1 animations, an overlay
// bone with a smaller box at the top of the body.

#include <string>
#include <vector>

namespace packer {

struct SkeletonAnimationSpec {
    std::string name;
    float seconds = 1.f;
    enum class Kind { Move, Track1, Rise, Sink } kind = Kind::Move;
};

struct SkeletonSpec {
    std::string name;
    int width = 0, height = 0;
    std::vector<SkeletonAnimationSpec> animations;
    bool hasOverlay() const;
};

struct SkeletonManifest {
    std::string folder;
    std::vector<SkeletonSpec> skeletons;
};

// A bad line gives "FILE:LINE: reason" in *error and false.
bool parseSkeletonManifest(const std::string& text, const std::string& fileName, SkeletonManifest* out,
                           std::string* error);

// The JSON text of a placeholder skeleton.
std::string skeletonJson(const SkeletonSpec& spec);

// Writes the skeletons of every *.skeletons.txt under assetsDir into outDir.
bool packSkeletonManifests(const std::string& assetsDir, const std::string& outDir, std::string* error);

}  // namespace packer
