#pragma once
// Text layout for labels: UTF-8, optional colour markup, word wrapping, line limits and alignment.

#include "engine/EnumNames.h"
#include "engine/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace widgets {

class UIFont;

enum class UITextAlignment { Automatic, Left, Center, Right, Justified };
ENGINE_ENUM_NAMES(UITextAlignment, {UITextAlignment::Automatic, "Automatic"}, {UITextAlignment::Left, "Left"},
                  {UITextAlignment::Center, "Center"}, {UITextAlignment::Right, "Right"},
                  {UITextAlignment::Justified, "Justified"})

// How to lay a text out; sizes are in the label's units.
struct UITextSettings {
    UIFont* font = nullptr;
    float fontSize = 16;
    float spacingX = 0, spacingY = 0;
    float maxWidth = 0;  // 0: no wrapping
    float maxHeight = 0; // 0: any number of lines
    int maxLines = 0;    // 0: any number of lines
    bool multiLine = true;
    bool encoding = false; // colour markup such as [FF0000]red[-]
    UITextAlignment alignment = UITextAlignment::Left;
    float alignWidth = 0; // the width lines are aligned within (0: the widest line)
};

struct UIPrintedGlyph {
    char32_t ch = 0;
    float x = 0; // left edge of the pen position, from the block's left
    int line = 0;
    engine::Color color = engine::Color::white(); // markup colour (white when none)
};

struct UIPrintedLine {
    float width = 0;
    float offset = 0; // alignment shift from the block's left
    int first = 0, count = 0;
};

// A laid-out text block: its glyphs by line, its size, and whether the whole text fitted the limits.
struct UIPrintedText {
    std::vector<UIPrintedGlyph> glyphs;
    std::vector<UIPrintedLine> lines;
    engine::Vector2 size;
    bool fits = true;
    float fontSize = 0;
    std::string text; // the text that was placed, markup included (lines joined by '\n')
};

class UIText {
public:
    static std::u32string DecodeUtf8(std::string_view s);
    // The same into a kept string.
    static void DecodeUtf8(std::string_view s, std::u32string& out);
    static std::string EncodeUtf8(std::u32string_view s);
    static void AppendUtf8(std::string& out, char32_t ch);
    static size_t CountCharacters(std::string_view utf8);

    // Reads a colour tag such as "[FF8000]" or "[FF800080]" at text[i]; i moves past it.
    static bool ParseColorTag(std::u32string_view text, size_t& i, engine::Color& out);
    // The text without markup (as it would print with encoding on).
    static std::string StripMarkup(std::string_view text);
    // Text from outside (names, typed text) made safe to embed in marked-up text: every '[' prints as itself.
    static std::string EscapeMarkup(std::string_view text);

    static UIPrintedText Print(std::string_view text, const UITextSettings& s);
    // The same into a result whose storage is reused (for texts printed again and again).
    static void Print(std::string_view text, const UITextSettings& s, UIPrintedText& out);
    // Grows what Print works in to texts of that many characters (its storage is shared by every print).
    static void ReserveScratch(size_t characters);
    static engine::Vector2 CalculatePrintedSize(std::string_view text, const UITextSettings& s) {
        return Print(text, s).size;
    }
};

} // namespace widgets
