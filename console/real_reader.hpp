// The conversion of a real token's text into a double.
#pragma once

#include <cstdint>

struct RealConversion {
    double value;      // +0.0 for a malformed text
    int32_t position;  // 0 when well-formed, else the 1-based position of the fault
};

// Converts length bytes (0 to 255, none below 33) of text.
RealConversion text_to_real(const uint8_t* text, int32_t length);
