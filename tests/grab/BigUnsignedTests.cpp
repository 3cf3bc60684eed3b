#include <gtest/gtest.h>

#include <random>

#include "grab/BigUnsigned.h"

namespace trovex::bigint {
namespace {

Limbs Add(const Limbs& a, const Limbs& b) {
    Limbs r;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < a.size() || i < b.size(); ++i) {
        std::uint64_t s = carry + (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0);
        r.push_back(static_cast<std::uint32_t>(s));
        carry = s >> 32;
    }
    if (carry != 0) r.push_back(static_cast<std::uint32_t>(carry));
    return r;
}

// q is floor(n / d) when q x d <= n < q x d + d.
void ExpectQuotient(const Limbs& n, const Limbs& d) {
    Limbs q = Divide(n, d);
    Limbs qd = Multiply(q, d);
    EXPECT_LE(Compare(qd, n), 0);
    EXPECT_GT(Compare(Add(qd, d), n), 0);
    ASSERT_TRUE(q.empty() || q.back() != 0);
}

TEST(BigUnsigned, DivisionThatNeedsTheAddBack) {
    // The trial digit from the top limbs is 4; the true quotient is 3.
    Limbs n = {0x00000003, 0x00000000, 0x80000000}, d = {0x00000001, 0x00000000, 0x20000000};
    EXPECT_EQ(Divide(n, d), Limbs{3});
    ExpectQuotient(n, d);
}

TEST(BigUnsigned, RandomDivisionsHold) {
    // Limbs drawn mostly from the values at which trial digits go wrong.
    std::mt19937 random(77);
    const std::uint32_t edges[] = {0, 1, 2, 0x7FFFFFFF, 0x80000000, 0x80000001, 0xFFFFFFFE, 0xFFFFFFFF};
    auto limbs = [&](std::size_t count) {
        Limbs v(count);
        for (auto& x : v) x = random() % 3 == 0 ? random() : edges[random() % 8];
        while (!v.empty() && v.back() == 0) v.pop_back();
        return v;
    };
    for (int i = 0; i < 20000; ++i) {
        Limbs d = limbs(1 + random() % 6);
        if (d.empty()) continue;
        ExpectQuotient(limbs(random() % 10), d);
        if (HasFailure()) return;
    }
}

TEST(BigUnsigned, ShiftsPowersAndSizes) {
    Limbs n = FromU64(0x8000000000000001ull);
    ShiftLeft(n, 100);
    EXPECT_EQ(BitLength(n), 164u);
    ShiftRight(n, 99);
    EXPECT_EQ(n, (Limbs{2, 0, 1}));  // 2^64 + 2
    ShiftRight(n, 200);
    EXPECT_TRUE(n.empty());

    // 5^27 = 7450580596923828125, beyond one 32-bit factor.
    Limbs p = {1};
    MulPow5(p, 27);
    EXPECT_EQ(ToU64(p), 7450580596923828125ull);
    // 5^1000 through the table and the small steps equals 5^1000 by single factors.
    Limbs big = {3}, slow = {3};
    MulPow5(big, 1000);
    for (int i = 0; i < 1000; ++i) MulSmall(slow, 5);
    EXPECT_EQ(big, slow);
}

}  // namespace
}  // namespace trovex::bigint
