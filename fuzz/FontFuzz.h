#pragma once
// One fuzz input as a font file: checked, and when it is taken, measured and drawn.

#include "widgets/UIFont.h"

#include <vector>

namespace font_fuzz {

inline void RunInput(const uint8_t* data, size_t size) {
    widgets::UIFont font("fuzz", std::vector<unsigned char>(data, data + size));
    if (!font.valid()) return;
    const std::u32string text = U"Ag 0,é€\uFFFD";
    for (char32_t ch : text) {
        font.Advance(ch, 16);
        font.HasGlyph(ch);
    }
    font.Kerning(U'A', U'V', 16);
    font.RenderText(text, 12, 96, 24);
}

} // namespace font_fuzz
