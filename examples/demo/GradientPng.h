// A small picture for the report, made here rather than read from a file.
#pragma once
#include <cstdint>
#include <vector>

namespace demo {

// A valid PNG file of width x height RGB pixels: red grows left to right,
// blue top to bottom.
std::vector<std::uint8_t> gradientPng(int width, int height);

}  // namespace demo
