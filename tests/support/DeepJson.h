#pragma once
// Replies nested far deeper than any stack takes in recursion: a parser
// that recursed per level would crash on them.

#include <string>

namespace holdline_test {

constexpr size_t kDeepNesting = 300000;

// `before`, then depth "[" (closed again when `closed`), then `after`.
inline std::string deeplyNested(const std::string& before, bool closed, const std::string& after = "",
                                size_t depth = kDeepNesting) {
    std::string text = before;
    text.append(depth, '[');
    if (closed) text.append(depth, ']');
    return text + after;
}

}  // namespace holdline_test
