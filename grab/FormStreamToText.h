// The text form of a compiled form resource (a "TPF0" stream): one object
// with its properties and children, as the form designer shows it. Lines end
// in CR LF, as the text form has them on Windows; other tools (and the form
// picture extraction) read this text back byte for byte, so 8-bit strings are
// written as the bytes they are, without any code-page conversion.
#pragma once

#include <cstddef>
#include <string>

#include "eFormStreamError.h"
#include "platform/ByteView.h"

namespace trovex {

// How deep objects, lists and collections may nest inside each other.
// Designed windows stay within a few dozen levels; the cap keeps a hostile
// stream from running the recursive conversion off the stack.
inline constexpr int MaxFormNesting = 64;

// The largest text the conversion builds. Real forms give a few megabytes at
// most, but a small hostile stream of deeply indented one-byte values can
// ask for over a hundred times its size.
inline constexpr std::size_t MaxFormTextSize = 64u << 20;

// Converts the stream; bytes after the end of the top object are ignored.
// Throws eFormStreamError when the signature is wrong, a value type is
// unknown, the stream ends early, nests deeper than MaxFormNesting or its
// text grows beyond MaxFormTextSize.
std::string FormStreamToText(ByteView input);

}  // namespace trovex
