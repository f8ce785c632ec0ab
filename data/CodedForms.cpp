#include "data/CodedForms.h"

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

}  // namespace

char encodeAt(char c, std::size_t position) {
    return static_cast<char>(kPasses.encoded[kPasses.steps[position % kPeriod]][static_cast<unsigned char>(c)]);
}

char decodeAt(char c, std::size_t position) {
    return static_cast<char>(kPasses.decoded[kPasses.steps[position % kPeriod]][static_cast<unsigned char>(c)]);
}

std::string encodeData(const std::string& plain) {
    std::string out(plain);
    for (std::size_t i = 0, p = 0; i < out.size(); ++i, p = (p + 1 == kPeriod ? 0 : p + 1))
        out[i] = static_cast<char>(kPasses.encoded[kPasses.steps[p]][static_cast<unsigned char>(out[i])]);
    return out;
}

std::string decodeData(const std::string& codedText) {
    std::string out(codedText);
    for (std::size_t i = 0, p = 0; i < out.size(); ++i, p = (p + 1 == kPeriod ? 0 : p + 1))
        out[i] = static_cast<char>(kPasses.decoded[kPasses.steps[p]][static_cast<unsigned char>(out[i])]);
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
