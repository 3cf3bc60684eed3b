#include "FloatText.h"

#include <cmath>

#include "BigUnsigned.h"

namespace trovex {

namespace {

using namespace bigint;

constexpr std::uint64_t Pow10_14 = 100000000000000ull;
constexpr std::uint64_t Pow10_15 = 1000000000000000ull;
constexpr std::uint64_t Pow10_16 = 10000000000000000ull;

void ShiftBy(Limbs& n, int bits) {
    if (bits >= 0)
        ShiftLeft(n, static_cast<unsigned>(bits));
    else
        ShiftRight(n, static_cast<unsigned>(-bits));
}

// floor(mantissa x 2^binaryExponent x 10^scale), exactly.
Limbs ScaledFloor(std::uint64_t mantissa, int binaryExponent, int scale) {
    Limbs n = FromU64(mantissa);
    if (scale >= 0) {
        // 10^s = 5^s x 2^s: multiply first so that no bit is lost before the
        // one shift (right shifts floor).
        MulPow5(n, static_cast<unsigned>(scale));
        ShiftBy(n, binaryExponent + scale);
        return n;
    }
    // A large value: mantissa x 2^(e - t) / 5^t with t = -scale, the powers of
    // two moved to whichever side keeps both integers.
    Limbs d = {1};
    MulPow5(d, static_cast<unsigned>(-scale));
    int twos = binaryExponent + scale;
    if (twos >= 0)
        ShiftLeft(n, static_cast<unsigned>(twos));
    else
        ShiftLeft(d, static_cast<unsigned>(-twos));
    return Divide(n, d);
}

std::string DigitsText(std::uint64_t v) { return std::to_string(v); }

}  // namespace

Decimal15 RoundBinaryTo15(std::uint64_t mantissa, int binaryExponent) {
    // A floating-point estimate of the decimal exponent; it can be one off
    // next to a power of ten, which the loop settles on the exact figures.
    int exponent = static_cast<int>(
        std::floor(std::log10(static_cast<double>(mantissa)) + binaryExponent * 0.30102999566398119521));
    std::uint64_t sixteen = 0;
    for (int tries = 0; tries < 8; ++tries) {
        // Sixteen digits: the fifteen kept and the one that decides rounding.
        Limbs n = ScaledFloor(mantissa, binaryExponent, 15 - exponent);
        if (BitLength(n) > 64 || ToU64(n) >= Pow10_16) {
            ++exponent;
            continue;
        }
        sixteen = ToU64(n);
        if (sixteen < Pow10_15) {
            --exponent;
            continue;
        }
        break;
    }
    // The sixteenth digit and the exact rest below it decide: a rest of at
    // least one half rounds away from zero, so the digit alone tells.
    std::uint64_t digits = sixteen / 10 + (sixteen % 10 >= 5 ? 1 : 0);
    if (digits == Pow10_15) {
        digits = Pow10_14;
        ++exponent;
    }
    return {digits, exponent};
}

std::string GeneralFloatText(bool negative, std::uint64_t digits, int exponent) {
    while (digits % 10 == 0) digits /= 10;
    std::string d = DigitsText(digits);
    std::string text = negative ? "-" : "";
    // Fixed notation for up to 15 digits before the point and down to 0.00001.
    if (exponent <= 14 && exponent >= -5) {
        if (exponent >= 0) {
            std::size_t whole = static_cast<std::size_t>(exponent) + 1;
            if (d.size() <= whole) {
                text += d;
                text.append(whole - d.size(), '0');
            } else {
                text += d.substr(0, whole);
                text += '.';
                text += d.substr(whole);
            }
        } else {
            text += "0.";
            text.append(static_cast<std::size_t>(-exponent - 1), '0');
            text += d;
        }
        return text;
    }
    text += d.substr(0, 1);
    if (d.size() > 1) {
        text += '.';
        text += d.substr(1);
    }
    text += 'E';
    if (exponent < 0) text += '-';
    text += std::to_string(exponent < 0 ? -exponent : exponent);
    return text;
}

namespace {

std::string BinaryText(bool negative, std::uint64_t mantissa, int binaryExponent) {
    if (mantissa == 0) return "0";
    Decimal15 r = RoundBinaryTo15(mantissa, binaryExponent);
    return GeneralFloatText(negative, r.Digits, r.Exponent);
}

}  // namespace

std::string ExtendedToText(std::uint64_t mantissa, std::uint16_t signAndExponent) {
    bool negative = (signAndExponent & 0x8000) != 0;
    int biased = signAndExponent & 0x7FFF;
    if (biased == 0x7FFF) {
        // The integer bit does not matter here: without fraction bits it is an
        // infinity (the pseudo-infinity of old coprocessors included).
        if ((mantissa & 0x7FFFFFFFFFFFFFFFull) == 0) return negative ? "-INF" : "INF";
        return "NAN";
    }
    // Denormals share the exponent of the smallest normal numbers.
    int exponent = (biased == 0 ? 1 : biased) - 16383 - 63;
    return BinaryText(negative, mantissa, exponent);
}

std::string SingleToText(std::uint32_t bits) {
    bool negative = (bits >> 31) != 0;
    int biased = static_cast<int>((bits >> 23) & 0xFF);
    std::uint32_t fraction = bits & 0x7FFFFF;
    if (biased == 0xFF) return fraction == 0 ? (negative ? "-INF" : "INF") : "NAN";
    if (biased == 0) return BinaryText(negative, fraction, -149);
    return BinaryText(negative, fraction | 0x800000u, biased - 150);
}

std::string DoubleToText(std::uint64_t bits) {
    bool negative = (bits >> 63) != 0;
    int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t fraction = bits & 0xFFFFFFFFFFFFFull;
    if (biased == 0x7FF) return fraction == 0 ? (negative ? "-INF" : "INF") : "NAN";
    if (biased == 0) return BinaryText(negative, fraction, -1074);
    return BinaryText(negative, fraction | (1ull << 52), biased - 1075);
}

std::string CurrencyToText(std::int64_t scaled) {
    if (scaled == 0) return "0";
    bool negative = scaled < 0;
    // The magnitude of the most negative value still fits unsigned.
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    int count = static_cast<int>(DigitsText(magnitude).size());
    std::uint64_t digits = magnitude;
    int exponent = count - 1 - 4;  // ten-thousandths
    if (count > 15) {
        std::uint64_t drop = 1;
        for (int i = 15; i < count; ++i) drop *= 10;
        digits = magnitude / drop + (magnitude % drop >= drop / 2 ? 1 : 0);
        if (digits == Pow10_15) {
            digits = Pow10_14;
            ++exponent;
        }
    }
    return GeneralFloatText(negative, digits, exponent);
}

}  // namespace trovex
