/*
 * Turns CSV tables and JSON levels into the coded files the package holds. packCodedForms runs
 * packFolder for each row of kForms; that lists the row's source folder in sorted order, and each
 * file is read, handed to the row's pack function to be checked and encoded, and written under the
 * output root. The first problem stops everything, and files written before it stay on disk.
 */
#include "tools/CodedPack.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "data/CodedForms.h"
#include "data/DataController.h"
#include "tools/PackFiles.h"

namespace fs = std::filesystem;

namespace {

bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Lines ended by CR LF, LF or CR; a last line without a break counts too.
std::vector<std::string> splitLines(const std::string& text) {
    // Blank lines are kept as empty strings and CR LF counts as one break, so index + 1 is the
    // line number in the source.
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Cells between commas, empty ones kept (the game's splitter would drop
// them and shift every later column, so the pack must see them).
std::vector<std::string> cellsOf(const std::string& line) {
    // Starts with one cell, so "a,,b" gives three cells with an empty middle one and "a," gives
    // two.
    std::vector<std::string> cells(1);
    for (char c : line) {
        if (c == ',')
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

// Returns the problem as text, or an empty string when there is none. The header sets the column
// count, so only its empty cells are checked.
std::string checkCells(const std::string& line, size_t expected, bool isHeader) {
    const std::vector<std::string> cells = cellsOf(line);
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].empty()) return "empty cell " + std::to_string(i + 1);
    if (!isHeader && cells.size() != expected)
        return std::to_string(cells.size()) + " cells, the header has " + std::to_string(expected);
    return std::string();
}

// CSV source -> coded table form: header kept, blank lines dropped, every
// line ended by CR LF.
bool packTable(const std::string& source, const std::string& shownName, std::string* out, std::string* error) {
    const std::vector<std::string> lines = splitLines(source);
    // A blank first line is refused here, since the loop below would drop it without an error.
    if (lines.empty() || lines[0].empty()) return fail(error, shownName + " line 1: no header line");
    const size_t columns = cellsOf(lines[0]).size();
    std::string plain;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const std::string problem = checkCells(lines[i], columns, i == 0);
        // i also counts the dropped blank lines, so the number matches the source file.
        if (!problem.empty()) return fail(error, shownName + " line " + std::to_string(i + 1) + ": " + problem);
        plain += lines[i];
        plain += "\r\n";
    }
    *out = coded::encodeTable(plain);
    return true;
}

// Counts the LFs before offset, so an offset inside the third line gives 3.
size_t lineAt(const std::string& text, size_t offset) {
    return 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + std::min(offset, text.size()), '\n'));
}

// JSON source -> one line of JSON in the coded level form.
bool packLevel(const std::string& source, const std::string& shownName, std::string* out, std::string* error) {
    rapidjson::Document document;
    if (!DataController::parseJson(document, source))
        return fail(error, shownName + " line " + std::to_string(lineAt(source, document.GetErrorOffset())) +
                               ": " + rapidjson::GetParseError_En(document.GetParseError()));
    if (!document.IsObject()) return fail(error, shownName + " line 1: a level is a JSON object");
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // This writer adds no whitespace and escapes line breaks inside strings, so the level is one
    // line; the final LF is added after encoding and is not part of the coded data.
    document.Accept(writer);
    *out = coded::encodeData(std::string(buffer.GetString(), buffer.GetSize())) + '\n';
    return true;
}

struct Form {
    const char* folder;
    const char* sourceSuffix;
    const char* packedSuffix;
    bool (*pack)(const std::string&, const std::string&, std::string*, std::string*);
};

// The folder names must match kCodedFolders in tools/PackFiles.cpp, or copyPlainFiles would put
// the plain sources into the package too.
const Form kForms[] = {
    {"Tables", ".csv", ".csv", packTable},
    {"Levels", ".json", ".level", packLevel},
};

bool packFolder(const Form& form, const fs::path& assets, const fs::path& outRoot, std::string* error) {
    const fs::path sourceDir = assets / form.folder;
    std::error_code ec;
    // A missing source folder means nothing to pack, and no output folder is made for it.
    if (!fs::exists(sourceDir, ec)) return true;
    std::vector<fs::path> sources;
    // increment(ec) reports through ec where ++ would throw; an error ends the loop and is tested
    // after it.
    for (fs::directory_iterator it(sourceDir, ec), end; !ec && it != end; it.increment(ec)) sources.push_back(it->path());
    if (ec) return fail(error, "cannot list " + sourceDir.string() + ": " + ec.message());
    std::sort(sources.begin(), sources.end());

    const fs::path outDir = outRoot / form.folder;
    fs::create_directories(outDir, ec);
    if (ec) return fail(error, "cannot create " + outDir.string() + ": " + ec.message());
    for (const fs::path& source : sources) {
        const std::string shownName = std::string(form.folder) + "/" + source.filename().string();
        // The folder must hold nothing but sources of its form: a subfolder or a stray file stops
        // the pack instead of being passed over.
        if (!fs::is_regular_file(source, ec) || source.extension() != form.sourceSuffix)
            return fail(error, shownName + ": not a " + form.sourceSuffix + " source");
        std::string text;
        std::string packed;
        if (!packer::readWholeFile(source.string(), &text, error)) return false;
        if (!form.pack(text, shownName, &packed, error)) return false;
        // Levels/a.json becomes Levels/a.level, while a table keeps its file name.
        const fs::path target = outDir / (source.stem().string() + form.packedSuffix);
        if (!packer::writeWholeFile(target.string(), packed, error)) return false;
    }
    return true;
}

}  // namespace

bool packCodedForms(const std::string& assetsDir, const std::string& outDir, std::string* error) {
    if (error) error->clear();
    for (const Form& form : kForms)
        if (!packFolder(form, assetsDir, outDir, error)) return false;
    return true;
}
