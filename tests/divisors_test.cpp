// The divisor searches primerange, amicable and perfects, run end to end.

#include "run_program.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The lines primerange writes for from..to, worked out by a sieve: every
// number below 4 passes, and from 4 up exactly the primes.
std::string passing(int from, int to)
{
    std::vector<bool> composite(to + 1 > 0 ? to + 1 : 1, false);
    for (int p = 2; p * p <= to; ++p)
        if (!composite[p])
            for (int m = p * p; m <= to; m += p)
                composite[m] = true;
    std::string text;
    for (int n = from; n <= to; ++n)
        if (n < 4 || !composite[n])
            text += std::to_string(n) + "\r\n";
    return text;
}

size_t lines(const std::string& text)
{
    size_t count = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++count;
    return count;
}

struct Case {
    std::string input;
    std::string output;  // the whole of standard output
};

const Case PRIMERANGE[] = {
    {"-3 20\n", "-3\r\n-2\r\n-1\r\n0\r\n1\r\n2\r\n3\r\n5\r\n7\r\n11\r\n13\r\n17\r\n19\r\n"},
    {"2 2\n", "2\r\n"},
    {"4 4\n", ""},
    {"24 28\n", ""},
    {"20 10\n", ""},
    {"0 0\n", "0\r\n"},
    {"", "0\r\n"},
    {"-5 -1\n", "-5\r\n-4\r\n-3\r\n-2\r\n-1\r\n"},
    {"32700 32767\n", "32707\r\n32713\r\n32717\r\n32719\r\n32749\r\n"},
    {"32767 -32768\n", ""},
    {"65537\n65539 x\n", "1\r\n2\r\n3\r\n"},
    // Squares of primes, the last found by the largest divisor ever tried.
    {"9 9\n", ""},
    {"25 25\n", ""},
    {"49 49\n", ""},
    {"32761 32761\n", ""},
    {"32749 32767\n", "32749\r\n"},
};

}  // namespace

TEST(Divisors, PrimerangeOutputsOfTheTable)
{
    for (const Case& c : PRIMERANGE)
        expect_output("primerange", c.input, c.output);
}

TEST(Divisors, PrimerangeOverTheWholeRangesEndsAt32767)
{
    Outcome upper = run_program("primerange", "1 32767\n");
    EXPECT_EQ(lines(upper.out), 3513u);
    EXPECT_TRUE(upper.out == passing(1, 32767));
    EXPECT_EQ(upper.status, 0);

    Outcome whole = run_program("primerange", "-32768 32767\n");
    EXPECT_EQ(lines(whole.out), 36282u);
    EXPECT_TRUE(whole.out == passing(-32768, 32767));
    EXPECT_EQ(whole.status, 0);
}

TEST(Divisors, FixedOutputsWhateverTheInput)
{
    const std::string amicable = "    6    6\r\n   28   28\r\n  220  284\r\n  496  496\r\n 1184 1210\r\n";
    const std::string perfects = "6\r\n28\r\n496\r\n8128\r\n";
    ASSERT_EQ(amicable.size(), 60u);
    ASSERT_EQ(perfects.size(), 18u);

    // amicable is the slow one: one run, with an input it must not read.
    expect_output("amicable", "not a number\n", amicable);
    for (const char* input : {"", "x\n"})
        expect_output("perfects", input, perfects);
}
