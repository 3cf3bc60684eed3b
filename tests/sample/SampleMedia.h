// The sample media for the checks: the files the build drew for Specimo's
// resources, the generator to draw them again, and small readers for the
// structures they hold.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ByteView.h"

namespace trovex::test {

struct MediaError : std::runtime_error {
    explicit MediaError(const std::string& what) : std::runtime_error(what) {}
};
using MediaReader = Reader<MediaError>;

// Every file the generator writes.
const std::vector<std::string>& SampleMediaNames();

// Runs the generator with `folder` as its argument; returns its exit status.
int RunMediaGenerator(const std::string& folder);

// The folder where the build put the media it compiled into Specimo.EXE.
std::string BuiltMediaFolder();
std::vector<std::uint8_t> ReadGenerated(const std::string& name);

inline ByteView View(const std::vector<std::uint8_t>& bytes) { return ByteView(bytes.data(), bytes.size()); }

// Decodes RLE8 bits into `pixels` (Width * Height indices, top row first),
// leaving pixels the data passes over untouched, as a clip's delta frame
// wants. Returns how many pixels were written; throws MediaError when the
// data leaves the picture or ends without an end-of-bitmap.
std::size_t DecodeRle8(ByteView bits, int width, int height, std::vector<std::uint8_t>& pixels);

}  // namespace trovex::test
