// The shared random engine: the exact std::mt19937 sequence, inclusive
// bounds, and concurrent draws that lose or repeat nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "engine/Random.h"

namespace {

using engine::Random;

TEST(RandomDeathTest, UnseededEngineStartsLikeADefaultMt19937) {
    // A fresh process, so no other test has drawn or seeded yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::mt19937 reference;
            for (int i = 0; i < 100; ++i)
                if (Random::next32() != reference()) std::exit(1);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Random, SeededSequenceIsThatOfMt19937) {
    for (uint32_t s : {0u, 1u, 5489u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(s);
        Random::seed(s);
        std::mt19937 reference(s);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(Random::next32(), reference()) << "draw " << i;
    }
}

TEST(Random, SameSeedRepeatsTheIntegerDraws) {
    auto draws = [] {
        Random::seed(77);
        std::vector<int> out;
        for (int i = 0; i < 500; ++i) out.push_back(Random::randomInt(1, 10));
        return out;
    };
    EXPECT_EQ(draws(), draws());
}

TEST(Random, IntegerDrawsCoverBothEndsAndNothingOutside) {
    struct Case {
        int a, b, low, high;
    };
    const Case cases[] = {
        {1, 10, 1, 10},   {-3, 3, -3, 3},           {6, 1, 1, 6},  // reversed bounds are swapped
        {5, 5, 5, 5},     {INT_MAX - 2, INT_MAX, INT_MAX - 2, INT_MAX},
        {INT_MIN, INT_MIN + 1, INT_MIN, INT_MIN + 1},
    };
    Random::seed(12345);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
        bool sawLow = false, sawHigh = false;
        for (int i = 0; i < 5000; ++i) {
            int v = Random::randomInt(c.a, c.b);
            ASSERT_GE(v, c.low);
            ASSERT_LE(v, c.high);
            sawLow |= v == c.low;
            sawHigh |= v == c.high;
        }
        EXPECT_TRUE(sawLow);
        EXPECT_TRUE(sawHigh);
    }
    for (int i = 0; i < 1000; ++i) {
        int v = Random::randomInt(INT_MIN, INT_MAX);
        (void)v;  // the full range must not overflow (the sanitizer build checks)
    }
}

TEST(Random, EightThreadsDrawTheSequenceBetweenThem) {
    // Together the threads must take exactly the first draws of the
    // sequence: a draw lost or taken twice by a race would show here.
    const int threads = 8, perThread = 5000;
    Random::seed(2024);
    std::vector<std::vector<uint32_t>> drawn(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&drawn, t] {
            for (int i = 0; i < perThread; ++i) drawn[t].push_back(Random::next32());
        });
    for (std::thread& w : workers) w.join();

    std::vector<uint32_t> all;
    for (const auto& d : drawn) all.insert(all.end(), d.begin(), d.end());
    std::mt19937 reference(2024);
    std::vector<uint32_t> expected(all.size());
    for (uint32_t& v : expected) v = reference();
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
}

TEST(Random, EightThreadsDrawIntegersInBounds) {
    std::vector<std::thread> workers;
    std::vector<int> outside(8, 0);
    for (int t = 0; t < 8; ++t)
        workers.emplace_back([&outside, t] {
            for (int i = 0; i < 5000; ++i) {
                int v = Random::randomInt(1, 10);
                if (v < 1 || v > 10) ++outside[t];
            }
        });
    for (std::thread& w : workers) w.join();
    EXPECT_EQ(outside, std::vector<int>(8, 0));
}

}  // namespace
