// The compiled form of Specimo's window: the layout the program itself
// builds, as the form designer of a window library would have stored it.
#pragma once

#include <cstdint>
#include <vector>

namespace trovex::sample {

// `bitmapFile` and `iconFile` are the pictures of the window's two images:
// a .BMP file and a .ICO file.
std::vector<std::uint8_t> BuildSampleForm(const std::vector<std::uint8_t>& bitmapFile,
                                          const std::vector<std::uint8_t>& iconFile);

}  // namespace trovex::sample
