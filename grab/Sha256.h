// SHA-256 (FIPS 180-4): the fingerprint by which a scan recognises bytes it
// has written before. A cryptographic hash, because the bytes come from
// files of strangers: no executable can be built whose picture passes for
// another one and so keeps that one from being written.
#pragma once

#include <array>
#include <cstdint>

#include "platform/ByteView.h"

namespace trovex {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest Sha256(ByteView bytes);

}  // namespace trovex
