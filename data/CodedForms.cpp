#include "data/CodedForms.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// One byte at a time through the tables: the form for targets without
// vectors and for the bytes after the last whole block.
void mapBytes(const unsigned char* in, unsigned char* out, std::size_t n, std::size_t period,
              const unsigned char (*passes)[256], const unsigned char* steps) {
    for (std::size_t i = 0, p = 0; i < n; ++i, p = (p + 1 == period ? 0 : p + 1)) out[i] = passes[steps[p]][in[i]];
}

// ---------------------------------------------------------------------------
// The substitution as arithmetic.
//
// Write a substituted byte as its residue r = byte - 32 (1..94). The cycle
// visits the powers of 5 modulo 97 and skips 95 and 96, so one pass is
// r x 5 mod 97, once more x 5 when that lands on 95 or 96. The two skipped
// values lie far apart on the cycle, so k passes (k <= 6) skip at most once:
// they are r x 5^k mod 97, or r x 5^(k+1) mod 97 for the few r whose way
// crosses a skipped value (2k of them). Decoding is the same with 39, the
// inverse of 5 modulo 97. So a byte takes one multiplication by a factor
// that depends on its position and, for a dozen byte values, on the byte;
// that is done sixteen bytes at a time.

constexpr int kModulus = 97;
constexpr int kEncodeRoot = 5;
constexpr int kDecodeRoot = 39;
static_assert(kEncodeRoot * kDecodeRoot % kModulus == 1, "39 undoes 5");

constexpr int kMaxPasses = 6;
constexpr int kMaxCrossings = 2 * kMaxPasses;
constexpr int kLanes = 16;

// floor(x / 97) as (4x x 10811) >> 22, exact for every product of a residue
// and a factor (below 94 x 97), with 4x inside 16 bits.
constexpr int kQuotientFactor = 10811;
constexpr int quotient(int x) { return static_cast<int>((static_cast<long>(x) * 4 * kQuotientFactor) >> 22); }

constexpr bool quotientIsExact() {
    for (int x = 0; x < kRange * kModulus; ++x)
        if (quotient(x) != x / kModulus || 4 * x > 0xffff) return false;
    return true;
}
static_assert(quotientIsExact(), "the quotient by 97 must be exact over every product");

constexpr int powerMod(int root, int k) {
    int value = 1;
    for (int i = 0; i < k; ++i) value = value * root % kModulus;
    return value;
}

constexpr unsigned char arithmetic(int byte, int factor) {
    const int x = (byte - 32) * factor;
    return static_cast<unsigned char>(x - quotient(x) * kModulus + 32);
}

// What every lane of a block needs: its factor, the factor XOR the one for
// a crossing byte, and the crossing byte values (0 pads: a 0 byte is never
// substituted, so a false match is masked away).
template <int kBlocks>
struct Plan {
    unsigned char factor[kBlocks][kLanes];
    unsigned char crossingFactor[kBlocks][kLanes];
    unsigned char crossings[kBlocks][kMaxCrossings][kLanes];
};

// Block j covers positions 16j..16j+15 of the period; a plan of 15 blocks is
// 240 bytes, a whole number of periods. passesAt(position) gives the passes.
template <int kBlocks, typename PassesAt>
constexpr Plan<kBlocks> makePlan(bool encode, PassesAt passesAt) {
    Plan<kBlocks> plan{};
    const int root = encode ? kEncodeRoot : kDecodeRoot;
    for (int j = 0; j < kBlocks; ++j)
        for (int lane = 0; lane < kLanes; ++lane) {
            const int k = passesAt(static_cast<std::size_t>(j * kLanes + lane));
            const unsigned char* expected = encode ? kPasses.encoded[k] : kPasses.decoded[k];
            const int factor = powerMod(root, k);
            const int crossingFactor = factor * root % kModulus;
            plan.factor[j][lane] = static_cast<unsigned char>(factor);
            plan.crossingFactor[j][lane] = static_cast<unsigned char>(factor ^ crossingFactor);
            int n = 0;
            for (int b = kFirst; b <= kLast; ++b)
                if (arithmetic(b, factor) != expected[b]) {
                    // A crossing beyond the room left would be a fault of the
                    // reasoning above; the check below then fails the build.
                    if (n < kMaxCrossings) plan.crossings[j][n][lane] = static_cast<unsigned char>(b);
                    ++n;
                }
        }
    return plan;
}

// Every byte value in every lane of the plan comes out as the tables say.
template <int kBlocks, typename PassesAt>
constexpr bool planIsExact(const Plan<kBlocks>& plan, bool encode, PassesAt passesAt) {
    for (int j = 0; j < kBlocks; ++j)
        for (int lane = 0; lane < kLanes; ++lane) {
            const int k = passesAt(static_cast<std::size_t>(j * kLanes + lane));
            const unsigned char* expected = encode ? kPasses.encoded[k] : kPasses.decoded[k];
            for (int b = kFirst; b <= kLast; ++b) {
                bool crossing = false;
                for (int n = 0; n < kMaxCrossings; ++n) crossing = crossing || plan.crossings[j][n][lane] == b;
                const int factor = plan.factor[j][lane] ^ (crossing ? plan.crossingFactor[j][lane] : 0);
                if (arithmetic(b, factor) != expected[b]) return false;
            }
        }
    return true;
}

constexpr int kDataBlocks = 15;
static_assert(kDataBlocks * kLanes % kPeriod == 0, "a data plan covers whole periods");

constexpr int dataPasses(std::size_t position) { return stepsAt(position % kPeriod); }
constexpr int tablePasses(std::size_t) { return 1; }

constexpr Plan<kDataBlocks> kEncodeData = makePlan<kDataBlocks>(true, dataPasses);
constexpr Plan<kDataBlocks> kDecodeData = makePlan<kDataBlocks>(false, dataPasses);
constexpr Plan<1> kEncodeTable = makePlan<1>(true, tablePasses);
constexpr Plan<1> kDecodeTable = makePlan<1>(false, tablePasses);
static_assert(planIsExact(kEncodeData, true, dataPasses), "the data encoding plan must match the tables");
static_assert(planIsExact(kDecodeData, false, dataPasses), "the data decoding plan must match the tables");
static_assert(planIsExact(kEncodeTable, true, tablePasses), "the table encoding plan must match the tables");
static_assert(planIsExact(kDecodeTable, false, tablePasses), "the table decoding plan must match the tables");

// How many crossing values a plan's lanes hold at most.
template <int kBlocks>
constexpr int crossingsUsed(const Plan<kBlocks>& plan) {
    int used = 0;
    for (int j = 0; j < kBlocks; ++j)
        for (int n = 0; n < kMaxCrossings; ++n)
            for (int lane = 0; lane < kLanes; ++lane)
                if (plan.crossings[j][n][lane] != 0 && n + 1 > used) used = n + 1;
    return used;
}
constexpr int kTableCrossings = crossingsUsed(kEncodeTable);
static_assert(kTableCrossings == crossingsUsed(kDecodeTable), "one pass crosses as often both ways");
static_assert(crossingsUsed(kEncodeData) <= kMaxCrossings && crossingsUsed(kDecodeData) <= kMaxCrossings);

#if defined(__SSE2__)

inline __m128i load(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// r x factor mod 97 on eight 16-bit lanes.
inline __m128i productMod(__m128i r, __m128i factor) {
    const __m128i x = _mm_mullo_epi16(r, factor);
    const __m128i q = _mm_srli_epi16(_mm_mulhi_epu16(_mm_slli_epi16(x, 2), _mm_set1_epi16(kQuotientFactor)), 6);
    return _mm_sub_epi16(x, _mm_mullo_epi16(q, _mm_set1_epi16(kModulus)));
}

// kCrossings: how many crossing values the plan's lanes hold (2 for one
// pass, 12 for up to six).
template <int kBlocks, int kCrossings>
inline void mapBlock(const unsigned char* in, unsigned char* out, const Plan<kBlocks>& plan, int j) {
    const __m128i b = load(in);
    // Two chains of compares, unrolled, so that they overlap.
    __m128i crossing = _mm_cmpeq_epi8(b, load(plan.crossings[j][0]));
    __m128i other = kCrossings > 1 ? _mm_cmpeq_epi8(b, load(plan.crossings[j][1])) : crossing;
#pragma GCC unroll 16
    for (int n = 2; n + 1 < kCrossings; n += 2) {
        crossing = _mm_or_si128(crossing, _mm_cmpeq_epi8(b, load(plan.crossings[j][n])));
        other = _mm_or_si128(other, _mm_cmpeq_epi8(b, load(plan.crossings[j][n + 1])));
    }
    if (kCrossings % 2 == 1 && kCrossings > 1)
        crossing = _mm_or_si128(crossing, _mm_cmpeq_epi8(b, load(plan.crossings[j][kCrossings - 1])));
    crossing = _mm_or_si128(crossing, other);
    const __m128i factor = _mm_xor_si128(load(plan.factor[j]), _mm_and_si128(crossing, load(plan.crossingFactor[j])));
    const __m128i zero = _mm_setzero_si128();
    const __m128i r = _mm_sub_epi8(b, _mm_set1_epi8(32));
    const __m128i low = productMod(_mm_unpacklo_epi8(r, zero), _mm_unpacklo_epi8(factor, zero));
    const __m128i high = productMod(_mm_unpackhi_epi8(r, zero), _mm_unpackhi_epi8(factor, zero));
    const __m128i mapped = _mm_add_epi8(_mm_packus_epi16(low, high), _mm_set1_epi8(32));
    // Only 33..126 are substituted (signed compares: 128..255 are negative).
    const __m128i substituted =
        _mm_and_si128(_mm_cmpgt_epi8(b, _mm_set1_epi8(kFirst - 1)), _mm_cmplt_epi8(b, _mm_set1_epi8(kLast + 1)));
    const __m128i result = _mm_xor_si128(b, _mm_and_si128(substituted, _mm_xor_si128(mapped, b)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), result);
}

// Whole plans of bytes; returns how many were mapped (a whole number of
// periods, so the rest starts at position 0 of the period).
template <int kBlocks, int kCrossings>
std::size_t mapPlans(const unsigned char* in, unsigned char* out, std::size_t n, const Plan<kBlocks>& plan) {
    constexpr std::size_t kStride = static_cast<std::size_t>(kBlocks) * kLanes;
    std::size_t i = 0;
    for (; n - i >= kStride; i += kStride)
        for (int j = 0; j < kBlocks; ++j) {
            const std::size_t at = i + static_cast<std::size_t>(j) * kLanes;
            mapBlock<kBlocks, kCrossings>(in + at, out + at, plan, j);
        }
    return i;
}

#endif

// The output is written straight from the input: copying first and mapping
// in place costs a second pass over memory.
std::string mapData(const std::string& text, bool encode) {
    std::string mapped(text.size(), '\0');
    const unsigned char* in = reinterpret_cast<const unsigned char*>(text.data());
    unsigned char* out = reinterpret_cast<unsigned char*>(&mapped[0]);
    std::size_t done = 0;
#if defined(__SSE2__)
    done = mapPlans<kDataBlocks, kMaxCrossings>(in, out, text.size(), encode ? kEncodeData : kDecodeData);
#endif
    mapBytes(in + done, out + done, text.size() - done, kPeriod, encode ? kPasses.encoded : kPasses.decoded,
             kPasses.steps);
    return mapped;
}

std::string mapTable(const std::string& text, bool encode) {
    static constexpr unsigned char kOnePass[1] = {1};
    std::string mapped(text.size(), '\0');
    const unsigned char* in = reinterpret_cast<const unsigned char*>(text.data());
    unsigned char* out = reinterpret_cast<unsigned char*>(&mapped[0]);
    std::size_t done = 0;
#if defined(__SSE2__)
    done = mapPlans<1, kTableCrossings>(in, out, text.size(), encode ? kEncodeTable : kDecodeTable);
#endif
    mapBytes(in + done, out + done, text.size() - done, 1, encode ? kPasses.encoded : kPasses.decoded, kOnePass);
    return mapped;
}

}  // namespace

char encodeAt(char c, std::size_t position) {
    return static_cast<char>(kPasses.encoded[kPasses.steps[position % kPeriod]][static_cast<unsigned char>(c)]);
}

char decodeAt(char c, std::size_t position) {
    return static_cast<char>(kPasses.decoded[kPasses.steps[position % kPeriod]][static_cast<unsigned char>(c)]);
}

std::string encodeData(const std::string& plain) { return mapData(plain, true); }

std::string decodeData(const std::string& codedText) { return mapData(codedText, false); }

std::string encodeTable(const std::string& plain) { return mapTable(plain, true); }

std::string decodeTable(const std::string& codedText) { return mapTable(codedText, false); }

}  // namespace coded
