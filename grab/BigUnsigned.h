// Unsigned big integers as little-endian 32-bit limbs, with no zero limb at
// the top (zero is the empty vector): just enough arithmetic for the exact
// decimal expansion of binary floating-point values. The largest numbers met
// there are an 80-bit mantissa shifted by its whole exponent range (about
// 16,400 bits) or multiplied by 5^4966 (about 11,600 bits).
#pragma once

#include <cstdint>
#include <vector>

namespace trovex::bigint {

using Limbs = std::vector<std::uint32_t>;

Limbs FromU64(std::uint64_t v);
// The low 64 bits.
std::uint64_t ToU64(const Limbs& n);
unsigned BitLength(const Limbs& n);
int Compare(const Limbs& a, const Limbs& b);

void MulSmall(Limbs& n, std::uint32_t factor);
Limbs Multiply(const Limbs& a, const Limbs& b);
// n x 5^e.
void MulPow5(Limbs& n, unsigned e);
// n x 2^bits, and floor(n / 2^bits).
void ShiftLeft(Limbs& n, unsigned bits);
void ShiftRight(Limbs& n, unsigned bits);
// floor(n / d), d not zero.
Limbs Divide(const Limbs& n, const Limbs& d);

}  // namespace trovex::bigint
