#pragma once
// The byte substitution behind every coded file, and the three coded forms
// built on it. The game (DataController) and the packer both use these, so
// the packaged files and the game always agree on the tables.
//
// The substitution maps each printable byte without the space (33..126) to
// another byte of that range; every other byte stays as it is.
//
// - Data form (profile files, the install marker) and level form: the byte
//   at position i passes stepsAt(i) times through the substitution.
// - Table form: every byte passes exactly once, whatever its position.

#include <cstddef>
#include <string>

namespace coded {

constexpr int kFirst = 33;
constexpr int kLast = 126;
constexpr int kRange = kLast - kFirst + 1;  // 94

namespace detail {

struct Tables {
    unsigned char key[kRange];
    unsigned char result[kRange];
};

// The encoding table is one single cycle through all 94 values, visited in
// the order of the powers of 5 modulo 97 (5 generates every residue 1..96;
// those above 94 are skipped). A single cycle means that up to 93 passes of
// one byte never come back to where they started.
constexpr Tables makeTables() {
    Tables t{};
    int order[kRange] = {};
    int n = 0;
    int power = 1;
    for (int i = 0; i < 96; ++i) {
        power = power * 5 % 97;
        if (power <= kRange) order[n++] = power - 1;
    }
    for (int j = 0; j < kRange; ++j) {
        const int from = order[j];
        const int to = order[(j + 1) % kRange];
        t.key[from] = static_cast<unsigned char>(kFirst + to);
        t.result[to] = static_cast<unsigned char>(kFirst + from);
    }
    return t;
}

inline constexpr Tables kTables = makeTables();

}  // namespace detail

// Indexed by byte value minus 33; result is the inverse of key.
inline constexpr const unsigned char* kCodeKey = detail::kTables.key;
inline constexpr const unsigned char* kCodeResult = detail::kTables.result;

constexpr bool substituted(unsigned char c) { return c >= kFirst && c <= kLast; }

constexpr char encodeOnce(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return substituted(u) ? static_cast<char>(kCodeKey[u - kFirst]) : c;
}

constexpr char decodeOnce(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return substituted(u) ? static_cast<char>(kCodeResult[u - kFirst]) : c;
}

// How many passes the byte at position i takes in the data and level forms.
constexpr int stepsAt(std::size_t i) {
    if (i % 6 == 0) return 1;
    if (i % 5 == 0) return 2;
    if (i % 4 == 0) return 3;
    if (i % 3 == 0) return 4;
    if (i % 2 == 1) return 6;
    return 5;
}

char encodeAt(char c, std::size_t position);
char decodeAt(char c, std::size_t position);

// Whole texts in the data / level form (position 0 = first byte).
std::string encodeData(const std::string& plain);
std::string decodeData(const std::string& codedText);

// Whole texts in the table form (line breaks and spaces stay plain).
std::string encodeTable(const std::string& plain);
std::string decodeTable(const std::string& codedText);

}  // namespace coded
