// Article bodies as posters write them, for the news tests: a file
// uuencoded, as a Base64 MIME part, or in yEnc (whole or in parts). Each
// function returns the body's lines without line ends and without
// dot-stuffing (the sender adds it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trovex::test {

using Lines = std::vector<std::string>;

// "begin 644 NAME", 45 bytes per line, "`", "end".
Lines UuencodedBody(const std::string& bytes, const std::string& name);
// A multipart/mixed body: a text part, then the file as a Base64 part with
// a ' filename="NAME"' line, 76 characters per line, then the closing
// boundary "--BOUNDARY--".
Lines Base64Body(const std::string& bytes, const std::string& name, const std::string& boundary = "=_trovex");
// The file in yEnc: "=ybegin", for part > 0 "=ypart", the data (128
// characters per line) and "=yend" with sizes and CRCs. `bytes` is the whole
// file; the part carries bytes [begin, end) of it.
Lines YencBody(const std::string& bytes, const std::string& name, int part = 0, int total = 0,
               std::size_t begin = 0, std::size_t end = std::string::npos);

// Deterministic bytes of every value, `size` long.
std::string SampleBytes(std::size_t size, unsigned seed = 1);
// A small real JPEG picture (a few hundred bytes).
std::string SmallJpeg();

}  // namespace trovex::test
