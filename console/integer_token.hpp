// The integer token rules.
#pragma once

#include <cstdint>

// Converts a whole token of length bytes. False when it is malformed;
// otherwise value holds the 64-bit result.
bool integer_from_token(const uint8_t* token, int32_t length, int64_t& value);
