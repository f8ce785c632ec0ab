#pragma once
// The game's data helpers, all static: texts by id, number and text
// conversion, splitting, the wall clock, coded data files with their
// ".backup" twins, level files, table files and the first-run install.
//
// File names are names inside the writable directory (level and packaged
// names inside the asset root). A name with a ".." component, a leading
// '/', a backslash or a NUL byte is refused: one log line (tag "data") and
// an empty or false result. So is any writable file while the writable
// directory is not set.
//
// Threads: nothing here keeps shared scratch state, so every function may
// run on a worker thread (the login scene's install and table load do).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>

#include "data/CodedForms.h"

class DataController {
public:
    // --- texts by id -------------------------------------------------------
    // The server text file "Text_<id>.txt" of the writable directory wins,
    // even when it holds nothing; otherwise the packaged "TEXTID/<id>".
    // Each "(" comes back as two line feeds. An id is letters, digits, '_'
    // and '-' only; any other id gives the empty text (one log line) and
    // opens no file.
    static std::string readStrFromId(const std::string& id);
    static std::string readStrFromId(int id);
    // Replaces the server text file of the id: 0x02, the text up to its
    // first NUL, 0x03. A failed write keeps the old file.
    static void inputNewText(int id, const std::string& text);

    // --- numbers and texts -------------------------------------------------
    // No digit is checked: each byte adds (byte - '0') to value x 10, and a
    // leading '-' negates. The value wraps at the result's width.
    static int32_t str2int(std::string_view text);
    static int64_t str2long(std::string_view text);
    static long long str2longlong(std::string_view text);
    static std::string int2str(int32_t value);
    static std::string long2str(int64_t value);
    // Fills the integer conversions of a text from packaged or server files:
    // %d, %i and %u with optional flags (- + space # 0), width, precision and
    // length modifier (hh h l ll j z t), from values in order. Width and
    // precision are capped at 64; %u prints the value's 64-bit two's-
    // complement pattern; %% gives %. Any other conversion, a conversion with
    // no value left and a dangling % stay as written. Never reaches printf.
    static std::string formatIntegers(const std::string& text, const std::vector<int64_t>& values);

    // Split at ',' (the first) or at flag; empty pieces are dropped.
    static void readStringsFromStringLine(const std::string& line, std::vector<std::string>& pieces);
    static void cutStringByFlag(const std::string& text, std::vector<std::string>& pieces, char flag);
    // The same split as views into text, which must outlive them.
    static void cutViewsByFlag(std::string_view text, std::vector<std::string_view>& pieces, char flag);

    // False when a byte is 0..20 or one of ! " & ' ( ) , : ; = [ ] { } |.
    static bool chekStringLaw(const std::string& text);

    // "YYYY-MM-DD hh:mm:ss" in local time to seconds since 1970 UTC; a text
    // shorter than 19 bytes gives 0, a failed conversion -1.
    static int64_t GetTick(const std::string& text);
    // The same in the zone as the last tzset() left it, without reading the
    // zone again: for the many dates of one table load.
    static int64_t GetTickInCurrentZone(std::string_view text);
    // Wall-clock seconds since 1970 UTC.
    static int64_t GetCurrentS();
    // Tests make GetCurrentS return what source returns; an empty function
    // puts the real clock back.
    static void setTimeSourceForTests(std::function<int64_t()> source);

    // --- outside JSON ---------------------------------------------------------
    // Parses text from outside the program (server replies, discovery,
    // table updates, level files) with rapidjson's iterative parser, so
    // nesting depth costs heap, never stack. False (document holding a parse
    // error) when the text is not one whole JSON value; a null text reads as
    // the empty text.
    static bool parseJson(rapidjson::Document& document, const char* text, size_t length);
    static bool parseJson(rapidjson::Document& document, const std::string& text);

    // --- the substitution --------------------------------------------------
    static constexpr const unsigned char* codeKey = coded::kCodeKey;
    static constexpr const unsigned char* codeResult = coded::kCodeResult;
    static char getCodeChar(char c) { return coded::encodeOnce(c); }
    static char getResultChar(char c) { return coded::decodeOnce(c); }

    // --- coded data files ----------------------------------------------------
    // Writes name + ".backup", then name, each through a temporary file in
    // the writable directory renamed over the copy, so a copy is always a
    // whole old or a whole new text and a failed write leaves the copy it
    // was replacing as it was. A failed twin does not stop the main write.
    // A text holding a line feed cannot be stored and is refused (nothing
    // written). True when both copies hold the text.
    static bool writeCodedDataToFile(const std::string& name, const std::string& text);
    // Reads name, and only when that fails name + ".backup". A file without
    // its closing line feed does not read. On failure text is empty.
    static bool readDataFromCodedFile(const std::string& name, std::string& text);
    // One copy alone, replaced the same way.
    static bool writeCodedDataToFileOnce(const std::string& name, const std::string& text);
    static bool readDataFromCodedFileOnce(const std::string& name, std::string& text);
    // Removes the temporary files that a killed write left in the writable
    // directory (only the names the engine's atomic replace gives them).
    // Called at launch, before anything reads that directory; the count.
    static int removeLeftoverTemporaries();
    // Empties name and its twin (created empty when missing).
    static void destoryADataOnce(const std::string& name);
    // Empties every profile file and twin; accounts and the install marker stay.
    static void destorySaveDatas();
    // The plain JSON of the packaged "Levels/<name>.level"; empty when the
    // file is missing or the name is refused.
    static void readLevelString(const std::string& name, std::string& text);
    // That JSON parsed. A file that is missing, empty, cut short, binary or
    // not in the coded form leaves a document that is no object (holding the
    // parse error) and logs one warning naming the file and why.
    static void readLevelDocument(const std::string& name, rapidjson::Document& level);

    // --- table files and the first-run install ------------------------------
    // The rows of a writable table file: the header line is skipped, blank
    // lines are ignored, text after the last line break is no row.
    static void readStringLinesFromCodedFile(const std::string& name, std::vector<std::string>& rows);
    // The same rows as views into text, the file decoded (they are valid
    // while text lives and is not changed).
    static void readTableRows(const std::string& name, std::string& text, std::vector<std::string_view>& rows);
    // Rewrites a writable table file: an empty header line, then each row,
    // all lines ended by CR LF. A row holding CR or LF is refused (nothing
    // written); a failed write keeps the old file.
    static bool writeStaticTable(const std::string& name, std::vector<std::string>& rows);
    // True unless the install marker reads 12.
    static bool needToCopy();
    static void copyComplete();      // marker "12"
    static void copyRestComplete();  // marker "00"
    // Copies every packaged table when needToCopy says so, then sets the
    // marker to "12", but only when every copy succeeded (otherwise the
    // next start installs again). True when nothing failed.
    static bool tableTranslation();
    // The install list, in install order.
    static const std::vector<std::string>& staticTableFiles();
};

// Copies the packaged "Tables/<name>" into the writable directory and ends
// it with one line feed (a missing package file gives a file of just that).
// False (and a log line naming the file) when it could not be written.
bool copyFileToData(const std::string& name);
