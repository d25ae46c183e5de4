// The conversion of a double into the text that WRITE_REAL writes.
#pragma once

#include <cstdint>

inline constexpr int32_t REAL_TEXT_MAX = 255;

// Converts value with the low 16 bits of width and decimals as WRITE_REAL
// does, before the writer's padding. Returns the length, 1 to 255.
int32_t real_to_text(double value, int32_t width, int32_t decimals, uint8_t text[REAL_TEXT_MAX]);
