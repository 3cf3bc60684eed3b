#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "grab/FloatText.h"

namespace trovex {
namespace {

// Expected texts were worked out independently with exact rational
// arithmetic (the nearest 80-bit value of the decimal in the comment, then
// rounded half away from zero at the 15th digit).
TEST(FloatText, ExtendedTable) {
    struct Case { std::uint64_t mantissa; std::uint16_t se; const char* text; } cases[] = {
        {0x8000000000000000ull, 0x3FFF, "1"},
        {0x8000000000000000ull, 0xBFFF, "-1"},
        {0xC000000000000000ull, 0x3FFF, "1.5"},
        {0x8000000000000000ull, 0x3FFE, "0.5"},
        {0xC800000000000000ull, 0x4005, "100"},
        {0xCCCCCCCCCCCCCCCDull, 0x3FFB, "0.1"},
        {0xAAAAAAAAAAAAAAABull, 0x3FFD, "0.333333333333333"},  // 1/3
        {0xAAAAAAAAAAAAAAABull, 0x3FFE, "0.666666666666667"},  // 2/3: rounds up at the 15th digit
        {0xC90FDAA22168C235ull, 0x4000, "3.14159265358979"},   // pi
        {0xC0E6B645A1CAC083ull, 0x400C, "12345.678"},
        // 15 digits before the point stay fixed; 16 switch to scientific.
        {0xE0910C1BBEF20000ull, 0x402D, "123456789012345"},
        {0x8C5AA79157580000ull, 0x4031, "1.23456789012346E15"},  // 1234567890123456
        {0x8C5AA7915756A000ull, 0x4031, "1.23456789012345E15"},  // 1234567890123445: exact tie, up
        {0x8C5AA79157568000ull, 0x4031, "1.23456789012344E15"},  // 1234567890123444
        {0xE35FA9319FFFD99Aull, 0x4030, "999999999999999"},      // 999999999999999.4
        {0xE35FA9319FFFE000ull, 0x4030, "1E15"},                 // 999999999999999.5 rounds to 16 digits
        // Exact ties at the 16th digit round away from zero, both signs.
        {0xE0910C1BBEF10000ull, 0x402D, "123456789012345"},   // 123456789012344.5
        {0xE0910C1BBEF10000ull, 0xC02D, "-123456789012345"},  // -123456789012344.5
        {0x8000000000000000ull, 0x3FE1, "9.31322574615479E-10"},  // 2^-30 = 9.31322574615478515625E-10
        // Rounding that carries into a new leading digit.
        {0x9FFFFFFFFFFFE9EFull, 0x4002, "10"},                // 9.9999999999999951
        {0x9FFFFFFFFFFFE97Bull, 0x4002, "9.99999999999999"},  // 9.999999999999995 (stored just below)
        // The lower end of fixed notation is 0.00001, after rounding.
        {0xD1B71758E219652Cull, 0x3FF1, "0.0001"},
        {0xA7C5AC471B478423ull, 0x3FEE, "0.00001"},
        {0xA7C5AC471B47713Full, 0x3FEE, "0.00001"},             // 0.000009999999999999996
        {0xA7C5AC471B45ABE6ull, 0x3FEE, "9.9999999999999E-6"},  // 0.0000099999999999999
        {0x8637BD05AF6C69B6ull, 0x3FEB, "1E-6"},
        {0xA10FAFA06C1BB20Dull, 0x3FE8, "1.5E-7"},
        {0xAD78EBC5AC620000ull, 0x4041, "1E20"},
        {0xD64D3D9DB981787Dull, 0xBC1B, "-2.5E-300"},
        {0xD1BA8323FE558C61ull, 0x73E6, "1E4000"},
        // The ends of the range: largest finite, smallest normal, denormals.
        {0xFFFFFFFFFFFFFFFFull, 0x7FFE, "1.18973149535723E4932"},
        {0x8000000000000000ull, 0x0001, "3.36210314311209E-4932"},
        {0x7FFFFFFFFFFFFFFFull, 0x0000, "3.36210314311209E-4932"},
        {0x0000000000000001ull, 0x0000, "3.64519953188247E-4951"},
        // A pseudo-denormal and an unnormal are read as the numbers they denote.
        {0x8000000000000000ull, 0x0000, "3.36210314311209E-4932"},
        {0x4000000000000000ull, 0x3FFF, "0.5"},
        // Zeros, infinities, NaNs.
        {0, 0x0000, "0"},
        {0, 0x8000, "0"},
        {0, 0x3FFF, "0"},
        {0x8000000000000000ull, 0x7FFF, "INF"},
        {0x8000000000000000ull, 0xFFFF, "-INF"},
        {0xC000000000000000ull, 0x7FFF, "NAN"},
        {0x8000000000000001ull, 0xFFFF, "NAN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtendedToText(c.mantissa, c.se), c.text) << std::hex << c.mantissa << " " << c.se;
}

TEST(FloatText, SingleDoubleAndCurrency) {
    struct SingleCase { std::uint32_t bits; const char* text; } singles[] = {
        {0x3FC00000, "1.5"},
        {0x3DCCCCCD, "0.100000001490116"},  // the single nearest 0.1, exactly
        {0xC2F6E979, "-123.456001281738"},
        {0x7F7FFFFF, "3.40282346638529E38"},
        {0x00000001, "1.40129846432482E-45"},
        {0x80000000, "0"},
        {0x7F800000, "INF"},
        {0xFF800000, "-INF"},
        {0x7FC00000, "NAN"},
    };
    for (const auto& c : singles) EXPECT_EQ(SingleToText(c.bits), c.text) << std::hex << c.bits;

    struct DoubleCase { std::uint64_t bits; const char* text; } doubles[] = {
        {0x3FB999999999999Aull, "0.1"},
        {0x3FF0000000000001ull, "1"},  // 1.0000000000000002
        {0x40E1D5D000000000ull, "36526.5"},
        {0xC01921FB54442D18ull, "-6.28318530717959"},
        {0x7E37E43C8800759Cull, "1E300"},
        {0x0000000000000001ull, "4.94065645841247E-324"},
        {0x0000000000000000ull, "0"},
        {0xFFF0000000000000ull, "-INF"},
        {0x7FF8000000000000ull, "NAN"},
    };
    for (const auto& c : doubles) EXPECT_EQ(DoubleToText(c.bits), c.text) << std::hex << c.bits;

    struct CurrencyCase { std::int64_t scaled; const char* text; } currencies[] = {
        {0, "0"},
        {1, "0.0001"},
        {-1, "-0.0001"},
        {10000, "1"},
        {123456, "12.3456"},
        {12345678901234560, "1234567890123.46"},  // 1234567890123.456 rounded
        // 19 digits: rounded at the 15th, half away from zero.
        {std::numeric_limits<std::int64_t>::max(), "922337203685478"},
        {std::numeric_limits<std::int64_t>::min(), "-922337203685478"},
        {999999999999999500, "100000000000000"},  // 99999999999999.95 carries into a new digit
        {999999999999999499, "99999999999999.9"},
    };
    for (const auto& c : currencies) EXPECT_EQ(CurrencyToText(c.scaled), c.text) << c.scaled;
}

TEST(FloatText, GeneralLayout) {
    struct Case { bool negative; std::uint64_t digits; int exponent; const char* text; } cases[] = {
        {false, 100000000000000, 0, "1"},
        {false, 120000000000000, 14, "120000000000000"},
        {false, 120000000000000, 15, "1.2E15"},
        {false, 123456789012345, 2, "123.456789012345"},
        {true, 5, -1, "-0.5"},
        {false, 15, -5, "0.000015"},
        {false, 15, -6, "1.5E-6"},
        {true, 1, -300, "-1E-300"},
        {false, 100, 4932, "1E4932"},
    };
    for (const auto& c : cases) EXPECT_EQ(GeneralFloatText(c.negative, c.digits, c.exponent), c.text) << c.text;
}

// The exact expansion against the C library's correctly rounded printf on
// many random values. printf rounds exact ties to even, so those are told
// apart first (large doubles are integers and do end in a 5 now and then).
Decimal15 FromPrintf(const char* text) {
    // "d.dddddddddddddde[+-]x"
    std::string digits;
    const char* p = text;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    return {std::strtoull(digits.c_str(), nullptr, 10), std::atoi(p + 1)};
}

// True when the exact expansion (all digits, as printf gives them with a
// precision beyond the longest expansion) is a tie at the 15th digit: the
// 16th digit is 5 and nothing follows.
bool IsTieAt15(const std::string& exact) {
    std::string digits;
    for (char c : exact) {
        if (c == 'e') break;
        if (c >= '0' && c <= '9') digits += c;
    }
    return digits.size() > 15 && digits[15] == '5' && digits.find_first_not_of('0', 16) == std::string::npos;
}

template <class Float>
void ExpectPrintfAgrees(Float value, const char* shortFormat, const char* exactFormat, std::uint64_t mantissa,
                        int exponent) {
    Decimal15 got = RoundBinaryTo15(mantissa, exponent);
    char text[64];
    std::snprintf(text, sizeof text, shortFormat, value);
    Decimal15 expected = FromPrintf(text);
    if (got.Digits == expected.Digits && got.Exponent == expected.Exponent) return;
    // They differ: only right when the value is a tie printf rounded down.
    std::string exact(13000, '\0');
    exact.resize(std::snprintf(exact.data(), exact.size(), exactFormat, value));
    if (IsTieAt15(exact)) {
        // Away from zero: one more than the even choice when that was down.
        std::string digits = exact.substr(0, 1) + exact.substr(2, 14);
        expected.Digits = std::strtoull(digits.c_str(), nullptr, 10) + 1;
        expected.Exponent = std::atoi(exact.c_str() + exact.find('e') + 1);
        if (expected.Digits == 1000000000000000ull) {
            expected.Digits /= 10;
            ++expected.Exponent;
        }
    }
    EXPECT_EQ(got.Digits, expected.Digits) << text;
    EXPECT_EQ(got.Exponent, expected.Exponent) << text;
}

TEST(FloatText, RandomDoublesMatchPrintf) {
    std::mt19937_64 random(20240607);
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t bits = random() & 0x7FFFFFFFFFFFFFFFull;
        int biased = static_cast<int>(bits >> 52);
        if (biased == 0x7FF || bits == 0) continue;
        std::uint64_t fraction = bits & 0xFFFFFFFFFFFFFull;
        std::uint64_t mantissa = biased == 0 ? fraction : fraction | (1ull << 52);
        int exponent = (biased == 0 ? 1 : biased) - 1075;
        double d;
        std::memcpy(&d, &bits, sizeof d);
        ExpectPrintfAgrees(d, "%.14e", "%.800e", mantissa, exponent);
        if (HasFailure()) return;
    }
}

TEST(FloatText, RandomExtendedMatchPrintf) {
    // Only where the host's long double is the 80-bit format, as an oracle;
    // the conversion itself never uses it.
    if (std::numeric_limits<long double>::digits != 64 || std::numeric_limits<long double>::max_exponent != 16384)
        GTEST_SKIP() << "long double is not the 80-bit format here";
    std::mt19937_64 random(19700101);
    for (int i = 0; i < 4000; ++i) {
        std::uint64_t mantissa = random() | 0x8000000000000000ull;
        std::uint16_t biased = static_cast<std::uint16_t>(1 + random() % 0x7FFE);
        if (i % 10 == 0) {  // some denormals too
            mantissa >>= 1 + random() % 63;
            biased = 0;
        }
        unsigned char bytes[sizeof(long double)] = {};
        std::memcpy(bytes, &mantissa, 8);
        std::memcpy(bytes + 8, &biased, 2);
        long double value;
        std::memcpy(&value, bytes, sizeof value);
        ExpectPrintfAgrees(value, "%.14Le", "%.12000Le", mantissa, (biased == 0 ? 1 : biased) - 16383 - 63);
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace trovex
