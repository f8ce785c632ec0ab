/*
 * Builds the package folder from the assets folder and holds the file helpers the other packers
 * share. runPack copies the plain files, then the extra files, and only then writes the atlases
 * and the coded tables and levels. The copy passes over the atlas lists and the coded folders,
 * whose contents the later steps convert. The order matters: the atlas labels look for their font
 * in the output folder, so the copies must be done by then.
 */
#include "tools/PackFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/AtlasPack.h"
#include "tools/CodedPack.h"

namespace fs = std::filesystem;

namespace packer {
namespace {

const char* const kAtlasListSuffix = ".atlas.txt";
// The same folders as in kForms of tools/CodedPack.cpp; a folder missing here would be copied in
// its plain form as well.
const char* const kCodedFolders[] = {"Tables", "Levels"};

bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool isCodedFolder(const fs::path& relative) {
    // Only the first part counts: "Levels/a.json" is coded, "UI/Levels/a.json" is plain. The path
    // must not be empty.
    const std::string top = relative.begin()->string();
    for (const char* folder : kCodedFolders)
        if (top == folder) return true;
    return false;
}

bool copyOne(const fs::path& from, const fs::path& to, std::string* error) {
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    if (ec) return fail(error, "cannot create " + to.parent_path().string() + ": " + ec.message());
    // Without overwrite_existing, packing again into the same folder would fail on the first file
    // already there.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) return fail(error, "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message());
    return true;
}

bool checkFolder(const std::string& dir, std::string* error) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return fail(error, "not a folder: " + dir);
    return true;
}

}  // namespace

std::vector<std::string> lineWords(const std::string& line) {
    std::istringstream words(line);
    std::vector<std::string> out;
    for (std::string word; words >> word;) out.push_back(word);
    return out;
}

bool readWholeFile(const std::string& path, std::string* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(error, "cannot read " + path);
    std::ostringstream s;
    // An empty file puts s in a failed state, as nothing was inserted, but s.str() is still empty
    // and the read counts as a success.
    s << in.rdbuf();
    if (in.bad()) return fail(error, "cannot read " + path);
    *out = s.str();
    return true;
}

bool writeWholeFile(const std::string& path, const std::string& data, std::string* error) {
    // The data goes to a temporary file beside the target and is then renamed over it, so a failed
    // write leaves an earlier file whole.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return fail(error, "cannot write " + path);
        out.write(data.data(), std::streamsize(data.size()));
        // Closed by hand so that an error in the last flush shows in the test below; the
        // destructor would hide it.
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(tmp, ignored);
            return fail(error, "cannot write " + path);
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return fail(error, "cannot write " + path);
    }
    return true;
}

bool copyPlainFiles(const std::string& assetsDir, const std::string& outDir, std::string* error) {
    if (!checkFolder(assetsDir, error)) return false;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(assetsDir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const fs::path relative = fs::relative(it->path(), assetsDir);
        if (isCodedFolder(relative) || endsWith(relative.filename().string(), kAtlasListSuffix)) continue;
        if (!copyOne(it->path(), fs::path(outDir) / relative, error)) return false;
    }
    if (ec) return fail(error, "cannot list " + assetsDir + ": " + ec.message());
    return true;
}

bool listFilesEnding(const std::string& dir, const std::string& suffix, std::vector<std::string>* out,
                     std::string* error) {
    if (!checkFolder(dir, error)) return false;
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && endsWith(it->path().filename().string(), suffix)) found.push_back(it->path());
    if (ec) return fail(error, "cannot list " + dir + ": " + ec.message());
    // Directory order is unspecified; sorting makes the pack order, and so the first error
    // reported, repeatable.
    std::sort(found.begin(), found.end());
    out->clear();
    for (const fs::path& path : found) out->push_back(path.string());
    return true;
}

bool packAtlases(const std::string& assetsDir, const std::string& outDir, std::string* error) {
    std::vector<std::string> lists;
    if (!listFilesEnding(assetsDir, kAtlasListSuffix, &lists, error)) return false;
    // An atlas lands where its list's first line says, not where the list file lies.
    for (const std::string& list : lists)
        if (!packAtlasFile(list, outDir, error)) return false;
    return true;
}

bool runPack(const PackOptions& options, std::string* error) {
    std::error_code ec;
    fs::create_directories(options.outDir, ec);
    if (ec) return fail(error, "cannot create " + options.outDir + ": " + ec.message());
    if (!copyPlainFiles(options.assetsDir, options.outDir, error)) return false;
    // first is the place in the package, second the file to copy. An extra replaces a plain file
    // at the same place, since it is copied later.
    for (const auto& extra : options.extraFiles) {
        if (!fs::is_regular_file(extra.second, ec)) return fail(error, "missing " + extra.second);
        if (!copyOne(extra.second, fs::path(options.outDir) / extra.first, error)) return false;
    }
    if (!packAtlases(options.assetsDir, options.outDir, error)) return false;
    // Kept apart from error so that a failure without a message can still get a general one.
    std::string coded;
    if (!packCodedForms(options.assetsDir, options.outDir, &coded)) {
        return fail(error, coded.empty() ? "packing the tables and levels failed" : coded);
    }
    return true;
}

}  // namespace packer
