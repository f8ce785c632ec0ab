// holdline_pack: turns the readable asset folder into the packaged one.
//
//   holdline_pack --assets DIR --out DIR [--file NAME=SOURCE]...
//
// --file copies SOURCE to NAME inside the package (the build passes the
// fonts this way). Placeholder single images come from *.images.txt lists,
// placeholder skeletons from *.skeletons.txt manifests. Any failure prints its reason and exits non-zero.

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/ImagePack.h"
#include "tools/PackFiles.h"
#include "tools/SkeletonPack.h"

namespace {

int usage(const char* why) {
    std::fprintf(stderr, "holdline_pack: %s\nusage: holdline_pack --assets DIR --out DIR [--file NAME=SOURCE]...\n",
                 why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    packer::PackOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage(("missing value after " + arg).c_str());
        const std::string value = argv[++i];
        if (arg == "--assets") {
            options.assetsDir = value;
        } else if (arg == "--out") {
            options.outDir = value;
        } else if (arg == "--file") {
            const size_t eq = value.find('=');
            if (eq == std::string::npos || eq == 0 || eq + 1 == value.size())
                return usage(("--file wants NAME=SOURCE, got " + value).c_str());
            options.extraFiles.emplace_back(value.substr(0, eq), value.substr(eq + 1));
        } else {
            return usage(("unknown option " + arg).c_str());
        }
    }
    if (options.assetsDir.empty() || options.outDir.empty()) return usage("--assets and --out are required");
    std::string error;
    if (!packer::runPack(options, &error) || !packer::packImageLists(options.assetsDir, options.outDir, &error) ||
        !packer::packSkeletonManifests(options.assetsDir, options.outDir, &error)) {
        std::fprintf(stderr, "holdline_pack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
