// Texts of the floating-point and currency values stored in compiled forms.
//
// Every value is written in the general format with at most 15 significant
// digits: fixed notation while the rounded value has at most 15 digits before
// the decimal point and a magnitude of at least 0.00001, scientific notation
// otherwise ("1E20", "1.5E-7": trailing zeros of the mantissa dropped, no "+"
// and no leading zeros in the exponent). The decimal separator is always ".",
// whatever the locale. Zero is "0", also when negative.
//
// The conversion is exact: the binary value is expanded with integer
// arithmetic of its own and rounded once to 15 digits, half away from zero.
// It never goes through the host's long double, so an 80-bit value gives the
// same text on every machine.
#pragma once

#include <cstdint>
#include <string>

namespace trovex {

// A finite value rounded to 15 significant digits: value ~ Digits x
// 10^(Exponent - 14), with 10^14 <= Digits < 10^15 (Exponent is the decimal
// exponent of the first digit).
struct Decimal15 {
    std::uint64_t Digits;
    int Exponent;
};

// Rounds mantissa x 2^binaryExponent (mantissa > 0) to 15 significant digits,
// half away from zero.
Decimal15 RoundBinaryTo15(std::uint64_t mantissa, int binaryExponent);

// The general-format text of a value with the given sign, significant digits
// (trailing zeros allowed, digits > 0) and decimal exponent of the first digit.
std::string GeneralFloatText(bool negative, std::uint64_t digits, int exponent);

// An 80-bit extended value: 64-bit mantissa with explicit integer bit, and the
// 16-bit word holding the sign and the 15-bit biased exponent. Denormals and
// the unnormals of old coprocessors are written as the numbers they denote;
// infinities are "INF" and "-INF", every NaN is "NAN".
std::string ExtendedToText(std::uint64_t mantissa, std::uint16_t signAndExponent);
// A 32-bit single and a 64-bit double, given by their bit patterns.
std::string SingleToText(std::uint32_t bits);
std::string DoubleToText(std::uint64_t bits);
// A currency value: a 64-bit integer holding ten-thousandths.
std::string CurrencyToText(std::int64_t scaled);

}  // namespace trovex
