#include "data/CodedForms.h"

#include <cstdint>
#include <cstring>

namespace coded {

namespace {

// One cycle through all 94 values, and the decoding table undoes it.
constexpr bool tablesAreSound() {
    bool seen[kRange] = {};
    int at = 0;
    for (int n = 0; n < kRange; ++n) {
        if (seen[at]) return false;
        seen[at] = true;
        const int next = kCodeKey[at] - kFirst;
        if (next < 0 || next >= kRange || kCodeResult[next] != kFirst + at) return false;
        at = next;
    }
    return at == 0;
}
static_assert(tablesAreSound(), "the substitution tables must be one cycle and its inverse");

// The position rule repeats every 60 bytes (6, 5, 4, 3 and 2 all divide 60).
constexpr std::size_t kPeriod = 60;

// Every byte after 1..6 passes, and each position's pass count, looked up
// instead of looped.
struct Passes {
    unsigned char encoded[7][256];
    unsigned char decoded[7][256];
    unsigned char steps[kPeriod];
};

constexpr Passes makePasses() {
    Passes p{};
    for (int b = 0; b < 256; ++b) {
        char e = static_cast<char>(b);
        char d = static_cast<char>(b);
        p.encoded[0][b] = p.decoded[0][b] = static_cast<unsigned char>(b);
        for (int k = 1; k <= 6; ++k) {
            e = encodeOnce(e);
            d = decodeOnce(d);
            p.encoded[k][b] = static_cast<unsigned char>(e);
            p.decoded[k][b] = static_cast<unsigned char>(d);
        }
    }
    for (std::size_t i = 0; i < kPeriod; ++i) p.steps[i] = static_cast<unsigned char>(stepsAt(i));
    return p;
}

constexpr Passes kPasses = makePasses();

// The byte at each position of the period after its passes: one lookup a
// byte, with no pass count to look up first. Rows go on past the period by
// a word's bytes, repeating its start, so a word that begins near the end
// of the period reads its bytes from consecutive rows (2 x 17 KiB).
constexpr std::size_t kWord = 8;

struct ByPosition {
    unsigned char at[kPeriod + kWord][256];
};

template <bool kEncode>
constexpr ByPosition makeByPosition() {
    ByPosition t{};
    for (std::size_t i = 0; i < kPeriod + kWord; ++i)
        for (int b = 0; b < 256; ++b) {
            const unsigned char steps = kPasses.steps[i % kPeriod];
            t.at[i][b] = kEncode ? kPasses.encoded[steps][b] : kPasses.decoded[steps][b];
        }
    return t;
}

constexpr ByPosition kEncodeAt = makeByPosition<true>();
constexpr ByPosition kDecodeAt = makeByPosition<false>();

// A word at a time: its eight lookups are independent loads from the table
// into a local word, which is stored once.
void mapInPlace(std::string& text, const ByPosition& table) {
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&text[0]);
    const std::size_t n = text.size();
    std::size_t i = 0, p = 0;
    for (; i + kWord <= n; i += kWord) {
        uint64_t in;
        std::memcpy(&in, bytes + i, kWord);
        const unsigned char(*rows)[256] = table.at + p;
        uint64_t out = 0;
        for (std::size_t j = 0; j < kWord; ++j) out |= uint64_t(rows[j][(in >> (8 * j)) & 0xff]) << (8 * j);
        std::memcpy(bytes + i, &out, kWord);
        p += kWord;
        if (p >= kPeriod) p -= kPeriod;
    }
    for (; i < n; ++i, ++p) bytes[i] = table.at[p][bytes[i]];
}

}  // namespace

char encodeAt(char c, std::size_t position) {
    return static_cast<char>(kEncodeAt.at[position % kPeriod][static_cast<unsigned char>(c)]);
}

char decodeAt(char c, std::size_t position) {
    return static_cast<char>(kDecodeAt.at[position % kPeriod][static_cast<unsigned char>(c)]);
}

std::string encodeData(const std::string& plain) {
    std::string out(plain);
    if (!out.empty()) mapInPlace(out, kEncodeAt);
    return out;
}

std::string decodeData(const std::string& codedText) {
    std::string out(codedText);
    if (!out.empty()) mapInPlace(out, kDecodeAt);
    return out;
}

std::string encodeTable(const std::string& plain) {
    std::string out(plain);
    for (char& c : out) c = encodeOnce(c);
    return out;
}

std::string decodeTable(const std::string& codedText) {
    std::string out(codedText);
    for (char& c : out) c = decodeOnce(c);
    return out;
}

}  // namespace coded
