#pragma once
// The file side of the packer: whole-file reads and writes, and the steps
// that turn the readable asset folder into the packaged one.

#include <string>
#include <utility>
#include <vector>

namespace packer {

bool readWholeFile(const std::string& path, std::string* out, std::string* error);
// Every file under dir whose name ends in suffix, in name order (so the
// same messages on every machine); false when dir is no folder or cannot
// be listed.
bool listFilesEnding(const std::string& dir, const std::string& suffix, std::vector<std::string>* out,
                     std::string* error);
// The words of one line of a list file, split at white space.
std::vector<std::string> lineWords(const std::string& line);
// Written beside the target and renamed over it.
bool writeWholeFile(const std::string& path, const std::string& data, std::string* error);

// Copies every file of assetsDir to the same place under outDir, except the
// atlas lists (*.atlas.txt) and the top-level folders the coded step packs.
bool copyPlainFiles(const std::string& assetsDir, const std::string& outDir, std::string* error);

// Packs every *.atlas.txt under assetsDir.
bool packAtlases(const std::string& assetsDir, const std::string& outDir, std::string* error);

struct PackOptions {
    std::string assetsDir;
    std::string outDir;
    // (name in the package, source file), e.g. ("fonts/text.ttf", a TTF).
    std::vector<std::pair<std::string, std::string>> extraFiles;
};

// All steps in order: plain files, extra files, atlases, coded forms.
bool runPack(const PackOptions& options, std::string* error);

}  // namespace packer
