#include "BigUnsigned.h"

#include <bit>

namespace trovex::bigint {

namespace {

void Trim(Limbs& n) {
    while (!n.empty() && n.back() == 0) n.pop_back();
}

// 5^13 is the largest power of five that fits in 32 bits.
constexpr std::uint32_t Pow5_13 = 1220703125u;

std::uint32_t SmallPow5(unsigned e) {
    std::uint32_t p = 1;
    while (e-- > 0) p *= 5;
    return p;
}

}  // namespace

Limbs FromU64(std::uint64_t v) {
    Limbs n;
    while (v != 0) {
        n.push_back(static_cast<std::uint32_t>(v));
        v >>= 32;
    }
    return n;
}

unsigned BitLength(const Limbs& n) {
    if (n.empty()) return 0;
    return static_cast<unsigned>((n.size() - 1) * 32 + std::bit_width(n.back()));
}

std::uint64_t ToU64(const Limbs& n) {
    std::uint64_t v = 0;
    for (std::size_t i = n.size(); i-- > 0;) v = (v << 32) | n[i];
    return v;
}

void MulSmall(Limbs& n, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : n) {
        std::uint64_t p = static_cast<std::uint64_t>(limb) * factor + carry;
        limb = static_cast<std::uint32_t>(p);
        carry = p >> 32;
    }
    if (carry != 0) n.push_back(static_cast<std::uint32_t>(carry));
}

void ShiftLeft(Limbs& n, unsigned bits) {
    if (n.empty() || bits == 0) return;
    unsigned whole = bits / 32, part = bits % 32;
    if (part != 0) {
        std::uint32_t carry = 0;
        for (auto& limb : n) {
            std::uint32_t next = limb >> (32 - part);
            limb = (limb << part) | carry;
            carry = next;
        }
        if (carry != 0) n.push_back(carry);
    }
    n.insert(n.begin(), whole, 0);
}

// Floor division by 2^bits.
void ShiftRight(Limbs& n, unsigned bits) {
    unsigned whole = bits / 32, part = bits % 32;
    if (whole >= n.size()) {
        n.clear();
        return;
    }
    n.erase(n.begin(), n.begin() + whole);
    if (part != 0) {
        for (std::size_t i = 0; i < n.size(); ++i) {
            std::uint32_t high = i + 1 < n.size() ? n[i + 1] << (32 - part) : 0;
            n[i] = (n[i] >> part) | high;
        }
    }
    Trim(n);
}

Limbs Multiply(const Limbs& a, const Limbs& b) {
    Limbs r(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            std::uint64_t t = static_cast<std::uint64_t>(a[i]) * b[j] + r[i + j] + carry;
            r[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        r[i + b.size()] = static_cast<std::uint32_t>(carry);
    }
    Trim(r);
    return r;
}

namespace {

// Powers of five in steps of 5^416, made once: multiplying a short mantissa
// by a long power then costs little, so hostile streams full of extreme
// exponents stay cheap to convert.
constexpr unsigned Pow5Step = 13 * 32;
constexpr unsigned Pow5Steps = 13;  // up to 5^4992, beyond every exponent met

const Limbs& Pow5Table(unsigned index) {
    static const std::vector<Limbs> table = [] {
        std::vector<Limbs> t;
        Limbs p = {1};
        for (unsigned i = 0; i < Pow5Steps; ++i) {
            if (i > 0)
                for (unsigned j = 0; j < Pow5Step / 13; ++j) MulSmall(p, Pow5_13);
            t.push_back(p);
        }
        return t;
    }();
    return table[index];
}

}  // namespace

void MulPow5(Limbs& n, unsigned e) {
    if (e >= Pow5Step) {
        unsigned index = e / Pow5Step < Pow5Steps ? e / Pow5Step : Pow5Steps - 1;
        n = Multiply(n, Pow5Table(index));
        e -= index * Pow5Step;
    }
    for (; e >= 13; e -= 13) MulSmall(n, Pow5_13);
    if (e > 0) MulSmall(n, SmallPow5(e));
}

int Compare(const Limbs& a, const Limbs& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

// floor(n / d), by long division in base 2^32 (the classic algorithm with
// a normalised divisor, trial quotient digits from the top two limbs and at
// most one add-back per digit). The cost is one pass over the divisor per
// quotient limb, and the quotients met here have two or three.
Limbs Divide(const Limbs& n, const Limbs& d) {
    if (Compare(n, d) < 0) return {};
    if (d.size() == 1) {
        Limbs q = n;
        std::uint64_t rem = 0;
        for (std::size_t i = q.size(); i-- > 0;) {
            std::uint64_t cur = (rem << 32) | q[i];
            q[i] = static_cast<std::uint32_t>(cur / d[0]);
            rem = cur % d[0];
        }
        Trim(q);
        return q;
    }
    const std::size_t dn = d.size(), qn = n.size() - dn + 1;
    const unsigned norm = static_cast<unsigned>(std::countl_zero(d.back()));
    Limbs v = d, u = n;
    ShiftLeft(v, norm);
    ShiftLeft(u, norm);
    u.resize(n.size() + 1, 0);
    Limbs q(qn, 0);
    const std::uint64_t top = v[dn - 1], next = v[dn - 2];
    for (std::size_t j = qn; j-- > 0;) {
        std::uint64_t num = (static_cast<std::uint64_t>(u[j + dn]) << 32) | u[j + dn - 1];
        std::uint64_t qhat = num / top, rhat = num % top;
        while (qhat > 0xFFFFFFFFull || qhat * next > ((rhat << 32) | u[j + dn - 2])) {
            --qhat;
            rhat += top;
            if (rhat > 0xFFFFFFFFull) break;
        }
        // u[j .. j+dn] -= qhat x v
        std::int64_t borrow = 0;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < dn; ++i) {
            std::uint64_t p = qhat * v[i] + carry;
            carry = p >> 32;
            std::int64_t t =
                static_cast<std::int64_t>(u[i + j]) - borrow - static_cast<std::int64_t>(p & 0xFFFFFFFFull);
            u[i + j] = static_cast<std::uint32_t>(t);
            borrow = t < 0 ? 1 : 0;
        }
        std::int64_t t = static_cast<std::int64_t>(u[j + dn]) - borrow - static_cast<std::int64_t>(carry);
        u[j + dn] = static_cast<std::uint32_t>(t);
        if (t < 0) {
            // The trial digit was one too large: add the divisor back once.
            --qhat;
            std::uint64_t c = 0;
            for (std::size_t i = 0; i < dn; ++i) {
                std::uint64_t sum = static_cast<std::uint64_t>(u[i + j]) + v[i] + c;
                u[i + j] = static_cast<std::uint32_t>(sum);
                c = sum >> 32;
            }
            u[j + dn] = static_cast<std::uint32_t>(u[j + dn] + c);
        }
        q[j] = static_cast<std::uint32_t>(qhat);
    }
    Trim(q);
    return q;
}

}  // namespace trovex::bigint
