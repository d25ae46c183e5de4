// The buffer operations shared by the writing operations of the layer.
#pragma once

#include "console_text.hpp"

// Hands the buffer to the system, none of it when the buffer is empty: the
// fill count bytes in one write, and when the system takes only some of
// them, further writes of the rest until all are taken. A failed write, or
// one that takes nothing, records 101 and drops what is left.
void stream_hand_over(TextStream& stream);

// Writes a text right-aligned in a width: blanks up to the width, then the text.
void stream_put_text(TextStream& stream, int32_t width, const uint8_t* text, int32_t length);
