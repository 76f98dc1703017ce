/*
 * Turns UTF-8 text into positioned, coloured glyphs grouped in lines. Print first tries
 * printPlainLine, a single pass for simple one-line text; anything else is decoded and stripped of
 * markup by parse, broken into lines under the width, height and line limits, then placed and
 * aligned. Both ways place glyphs with LinePen and must give the same result for the same text.
 * The general way works in one shared PrintScratch, so its contents last only until the next
 * print.
 */
#include "widgets/UIText.h"

#include "widgets/UIFont.h"

#include <algorithm>

namespace widgets {

using engine::Color;

std::u32string UIText::DecodeUtf8(std::string_view s) {
    std::u32string out;
    DecodeUtf8(s, out);
    return out;
}

// The lead byte tells how many continuation bytes follow, and each of those adds six bits. E2 82
// AC starts with 0x2, becomes 0x82 and ends as 0x20AC. Malformed input yields U+FFFD instead of
// failing. Reserving one place per byte is enough, since no byte yields more than one character.
void UIText::DecodeUtf8(std::string_view s, std::u32string& out) {
    out.clear();
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c >> 5) == 0x6) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c >> 4) == 0xE) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c >> 3) == 0x1E) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD); // a stray byte
            ++i;
            continue;
        }
        // Keeps the reads of s[i + k] below inside the input: a sequence that would run past the
        // end becomes one U+FFFD and decoding stops.
        if (i + extra >= s.size()) {
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips the lead byte alone, so the byte that broke the sequence is decoded in its own
            // right: C3 41 gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
}

// The reverse of DecodeUtf8, choosing 1 to 4 bytes by the size of cp: 0x20AC falls in the
// three-byte range and becomes E2 82 AC.
void UIText::AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string UIText::EncodeUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s)
        AppendUtf8(out, c);
    return out;
}

// Counts the bytes that are not continuation bytes (10xxxxxx), which equals the number of code
// points in well-formed text. Markup is counted like any other characters.
size_t UIText::CountCharacters(std::string_view utf8) {
    size_t n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

namespace {

int hexDigit(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

// substr shortens itself at the end of the text, so a tag cut off there compares unequal. i must
// not exceed text.size(), or substr throws.
bool matchTag(std::u32string_view text, size_t i, std::u32string_view tag) {
    return text.substr(i, tag.size()) == tag;
}

// Style tags the toolkit accepts and ignores (a single face is drawn).
const std::u32string_view kIgnoredTags[] = {U"[b]", U"[/b]", U"[i]",   U"[/i]",   U"[u]",   U"[/u]",
                                            U"[s]", U"[/s]", U"[sub]", U"[/sub]", U"[sup]", U"[/sup]"};

struct Item {
    char32_t ch;
    Color color;
};

// What Print works in, kept between calls so that printing a text allocates nothing once the buffers have grown.
struct PrintScratch {
    // The lines' characters one after another in lineItems; each line is a range of them.
    struct Line {
        // Indexes rather than pointers, because lineItems may move its storage while later lines
        // are added.
        size_t first = 0, count = 0;
        // True when a line break or the end of the text closed the line, false when wrapping did.
        // It decides whether spaces at the start of the next line are kept and whether
        // justification leaves the line alone.
        bool endsParagraph = false;
    };
    std::u32string decoded;
    std::vector<Color> colors;
    std::vector<Item> items, cur, carry, lineItems;
    std::vector<Line> lines;
    std::u32string placed;

    void Reserve(size_t characters) {
        decoded.reserve(characters);
        colors.reserve(8);
        for (auto* v : {&items, &cur, &carry, &lineItems})
            v->reserve(characters);
        lines.reserve(8);
        placed.reserve(characters + 8);
    }
};

// Created at first use and shared by every print, so one print has to finish before another
// starts, on whatever thread.
PrintScratch& printScratch() {
    static PrintScratch sc;
    return sc;
}

// Turns text into characters with their markup colours; '\n' stays as a line break.
void parse(std::string_view text, bool encoding, bool multiLine, std::vector<Item>& out, std::u32string& u,
           std::vector<Color>& stack) {
    UIText::DecodeUtf8(text, u);
    out.clear();
    out.reserve(u.size());
    // White lies at the bottom of the stack and "[-]" never pops it, so stack.back() is valid even
    // with more closing tags than opening ones.
    stack.assign(1, Color::white());
    for (size_t i = 0; i < u.size();) {
        char32_t c = u[i];
        if (c == '\r') {
            ++i;
            continue;
        }
        if (c == '\n' && !multiLine) c = ' ';
        if (encoding && c == '[') {
            // Tested before the tags, so a doubled bracket hides a tag: "[[FF0000]" prints as
            // "[FF0000]". EscapeMarkup relies on this.
            if (i + 1 < u.size() && u[i + 1] == '[') {
                out.push_back({'[', stack.back()});
                i += 2;
                continue;
            }
            size_t j = i;
            Color col;
            if (UIText::ParseColorTag(u, j, col)) {
                stack.push_back(col);
                i = j;
                continue;
            }
            if (matchTag(u, i, U"[-]")) {
                if (stack.size() > 1) stack.pop_back();
                i += 3;
                continue;
            }
            bool skipped = false;
            for (auto tag : kIgnoredTags)
                if (matchTag(u, i, tag)) {
                    i += tag.size();
                    skipped = true;
                    break;
                }
            if (skipped) continue;
        }
        // A '[' that starts no known tag also gets here and prints as itself.
        out.push_back({c, stack.back()});
        ++i;
    }
}

// Works in buffers of its own, so StripMarkup leaves the shared scratch untouched.
std::vector<Item> parse(std::string_view text, bool encoding, bool multiLine) {
    std::vector<Item> out;
    std::u32string u;
    std::vector<Color> stack;
    parse(text, encoding, multiLine, out, u, stack);
    return out;
}

// These characters allow a line break and are trimmed from line ends; 0x3000 is the ideographic
// space. A no-break space is not among them, so it holds its neighbours together.
bool isSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Places a line's glyphs one after another (kerning, advance, spacing) and keeps the line's width up to its last
// non-space glyph: the one-line and the general layouts place alike.
struct LinePen {
    // x is where the next glyph would start, spacing included, while width leaves out trailing
    // spaces and the last spacing. Two glyphs with advance 10 and spacing 2 stand at 0 and 12,
    // giving x 24 and width 22.
    float x = 0, width = 0;
    char32_t prev = 0;
    float Place(UIFont* font, char32_t ch, float size, float spacingX) {
        // prev is 0 only before the first glyph, which therefore gets no kerning.
        if (prev) x += font->Kerning(prev, ch, size);
        const float at = x, adv = font->Advance(ch, size);
        if (!isSpace(ch)) width = x + adv;
        x += adv + spacingX;
        prev = ch;
        return at;
    }
};

// A line's shift from the block's left for the alignments that only shift (justified lines are stretched apart).
float alignedOffset(UITextAlignment alignment, float extra) {
    if (alignment == UITextAlignment::Center) return extra * 0.5f;
    if (alignment == UITextAlignment::Right) return extra;
    return 0;
}

// Spacing lies between lines only: 3 lines of size 20 with spacing 4 take 68. Zero lines are
// handled apart because lines - 1 would wrap around in size_t.
float blockHeight(size_t lines, float size, float spacingY) {
    return lines ? lines * size + (lines - 1) * spacingY : 0.0f;
}

// One line of printable ASCII without markup, limits or trailing spaces (counters, titles): laid out as the general
// way below would, in one pass without its copies. False, with nothing done, for any other text.
bool printPlainLine(std::string_view text, const UITextSettings& s, UIPrintedText& result) {
    // Each refusal names something only the general way handles, such as trimming trailing spaces.
    // maxLines needs no test, since any positive limit admits one line. All checks come before the
    // first write, because the caller goes on with the same result after a false.
    if (text.empty() || text.back() == ' ' || s.maxWidth > 0 || s.maxHeight > 0) return false;
    for (char c : text)
        if (c < 0x20 || c > 0x7e || (c == '[' && s.encoding)) return false;
    result.glyphs.reserve(std::max<size_t>(text.size(), 16));
    result.lines.reserve(1);
    result.text.reserve(text.size());
    LinePen pen;
    for (char c : text) {
        const char32_t ch = static_cast<unsigned char>(c);
        result.glyphs.push_back({ch, pen.Place(s.font, ch, s.fontSize, s.spacingX), 0, Color::white()});
    }
    UIPrintedLine pl;
    pl.count = static_cast<int>(result.glyphs.size());
    pl.width = pen.width;
    const float widest = std::max(0.0f, pen.width);
    // Justified: a single line ends its paragraph, which is never stretched.
    pl.offset = alignedOffset(s.alignment, (s.alignWidth > 0 ? s.alignWidth : widest) - pl.width);
    result.lines.push_back(pl);
    result.size = {widest, blockHeight(1, s.fontSize, s.spacingY)};
    result.text.append(text);
    result.fits = true;
    return true;
}

} // namespace

// Tries six digits, then eight, looking for the ']' right after them. "[FF8000]" gives 255, 128
// and 0 divided by 255, with alpha 1, and moves i by 8. On failure i and out stay unchanged, so
// the caller can try other tags at the same place.
bool UIText::ParseColorTag(std::u32string_view text, size_t& i, Color& out) {
    if (i >= text.size() || text[i] != '[') return false;
    for (int digits : {6, 8}) {
        if (i + digits + 1 >= text.size()) continue;
        if (text[i + digits + 1] != ']') continue;
        int v[8];
        bool ok = true;
        for (int k = 0; k < digits; ++k) {
            v[k] = hexDigit(text[i + 1 + k]);
            ok &= v[k] >= 0;
        }
        if (!ok) continue;
        out = Color((v[0] * 16 + v[1]) / 255.0f, (v[2] * 16 + v[3]) / 255.0f, (v[4] * 16 + v[5]) / 255.0f,
                    digits == 8 ? (v[6] * 16 + v[7]) / 255.0f : 1.0f);
        i += digits + 2;
        return true;
    }
    return false;
}

std::string UIText::StripMarkup(std::string_view text) {
    std::u32string out;
    for (auto& it : parse(text, true, true))
        out.push_back(it.ch);
    return EncodeUtf8(out);
}

// Working byte by byte is enough, as the value of '[' never occurs inside a multi-byte UTF-8
// sequence.
std::string UIText::EscapeMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out.push_back(c);
        if (c == '[') out.push_back('[');
    }
    return out;
}

void UIText::ReserveScratch(size_t characters) {
    printScratch().Reserve(characters);
}

UIPrintedText UIText::Print(std::string_view text, const UITextSettings& s) {
    UIPrintedText result;
    Print(text, s, result);
    return result;
}

void UIText::Print(std::string_view text, const UITextSettings& s, UIPrintedText& result) {
    {
        // A fresh result that keeps the storage of the old one.
        std::vector<UIPrintedGlyph> glyphs = std::move(result.glyphs);
        std::vector<UIPrintedLine> printedLines = std::move(result.lines);
        std::string placedText = std::move(result.text);
        result = UIPrintedText{};
        glyphs.clear();
        printedLines.clear();
        placedText.clear();
        result.glyphs = std::move(glyphs);
        result.lines = std::move(printedLines);
        result.text = std::move(placedText);
    }
    result.fontSize = s.fontSize;
    UIFont* font = s.font;
    // Without a usable font or a positive size there are no lines and the block has no size; only
    // an empty text then counts as fitting.
    if (!font || !font->valid() || s.fontSize <= 0) {
        result.fits = text.empty();
        return;
    }
    if (printPlainLine(text, s, result)) return;
    const float size = s.fontSize;
    PrintScratch& sc = printScratch();
    std::vector<Item>& items = sc.items;
    parse(text, s.encoding, s.multiLine, items, sc.decoded, sc.colors);

    std::vector<PrintScratch::Line>& lines = sc.lines;
    lines.clear();
    std::vector<Item>& lineItems = sc.lineItems;
    lineItems.clear();
    // count is the number of lines already placed. With size 20, spacing 4 and maxHeight 44, a
    // second line needs 40 + 4 and is admitted, a third needs 60 + 8 and is not. The 0.01 absorbs
    // rounding.
    auto canAddLine = [&](size_t count) {
        if (s.maxLines > 0 && static_cast<int>(count) >= s.maxLines) return false;
        if (s.maxHeight > 0 && (count + 1) * size + count * s.spacingY > s.maxHeight + 0.01f) return false;
        return true;
    };

    // The line being filled.
    struct {
        std::vector<Item>& items;
    } cur{sc.cur};
    cur.items.clear();
    float pen = 0;
    char32_t prev = 0;
    int lastBreak = -1; // index in cur.items just after the last space
    bool stopped = false;
    // Measures cur afresh after a line was closed. Carried characters now start a line, so their
    // old pen position and the kerning before the first of them no longer hold.
    auto restartPen = [&]() {
        pen = 0;
        prev = 0;
        lastBreak = -1;
        for (size_t k = 0; k < cur.items.size(); ++k) {
            char32_t ch = cur.items[k].ch;
            if (prev) pen += font->Kerning(prev, ch, size);
            pen += font->Advance(ch, size) + s.spacingX;
            prev = ch;
            if (isSpace(ch)) lastBreak = static_cast<int>(k + 1);
        }
    };
    // Moves cur to the end of lineItems as a finished line. The limits are checked first: on a
    // refusal cur stays unplaced, stopped ends the layout, and the text is reported as not
    // fitting.
    auto pushLine = [&](bool endsParagraph) -> bool {
        if (!canAddLine(lines.size())) {
            stopped = true;
            return false;
        }
        while (!cur.items.empty() && isSpace(cur.items.back().ch))
            cur.items.pop_back();
        lines.push_back({lineItems.size(), cur.items.size(), endsParagraph});
        lineItems.insert(lineItems.end(), cur.items.begin(), cur.items.end());
        cur.items.clear();
        return true;
    };

    for (size_t i = 0; i < items.size() && !stopped; ++i) {
        const Item& it = items[i];
        if (it.ch == '\n') {
            if (!pushLine(true)) break;
            restartPen();
            continue;
        }
        float adv = font->Advance(it.ch, size);
        float kern = prev ? font->Kerning(prev, it.ch, size) : 0.0f;
        float end = pen + kern + adv;
        // Wrapping needs something visible on the line already. A glyph wider than maxWidth thus
        // still gets a line of its own instead of pushing out empty ones.
        bool hasContent = false;
        for (const Item& x : cur.items)
            if (!isSpace(x.ch)) {
                hasContent = true;
                break;
            }
        if (s.maxWidth > 0 && !isSpace(it.ch) && end > s.maxWidth + 0.001f && hasContent) {
            std::vector<Item>& carry = sc.carry;
            carry.clear();
            // Carries the unfinished word to the next line. With advance 10 and maxWidth 50, the
            // last 'b' of "aa bbb" would end at 60: "aa" is closed, "bb" is carried, and that 'b'
            // now ends at 30. Without a space to break at, nothing is carried and the line breaks
            // just before the current glyph.
            if (lastBreak > 0 && lastBreak < static_cast<int>(cur.items.size())) {
                carry.assign(cur.items.begin() + lastBreak, cur.items.end());
                cur.items.resize(static_cast<size_t>(lastBreak));
            }
            if (!pushLine(false)) break;
            cur.items.swap(carry);
            restartPen();
            kern = prev ? font->Kerning(prev, it.ch, size) : 0.0f;
            end = pen + kern + adv;
        }
        // Drops spaces that would open a wrapped line. Those at the start of the text or after a
        // line break are kept as indentation.
        if (isSpace(it.ch) && cur.items.empty() && !lines.empty() && !lines.back().endsParagraph) continue;
        cur.items.push_back(it);
        pen = end + s.spacingX;
        prev = it.ch;
        if (isSpace(it.ch)) lastBreak = static_cast<int>(cur.items.size());
    }
    // The last line; a text ending in a line break ends with an empty line.
    if (!stopped && (!cur.items.empty() || (!items.empty() && !lines.empty() && lines.back().endsParagraph)))
        pushLine(true);
    result.fits = !stopped;

    // Positions and widths. The result's storage is grown once to what it needs (at least a counter's worth of
    // glyphs), so a label whose text gets longer, a digit at a time, seldom reaches the heap.
    float widest = 0;
    std::u32string& placed = sc.placed;
    placed.clear();
    placed.reserve(lineItems.size() + lines.size());
    if (!lineItems.empty()) result.glyphs.reserve(std::max<size_t>(lineItems.size(), 16));
    result.lines.reserve(lines.size());
    result.text.reserve(text.size());
    for (size_t li = 0; li < lines.size(); ++li) {
        UIPrintedLine pl;
        pl.first = static_cast<int>(result.glyphs.size());
        LinePen pen;
        for (size_t ii = lines[li].first; ii < lines[li].first + lines[li].count; ++ii) {
            const Item& item = lineItems[ii];
            result.glyphs.push_back(
                {item.ch, pen.Place(font, item.ch, size, s.spacingX), static_cast<int>(li), item.color});
            placed.push_back(item.ch);
        }
        if (li + 1 < lines.size()) placed.push_back('\n');
        pl.count = static_cast<int>(result.glyphs.size()) - pl.first;
        pl.width = pen.width;
        widest = std::max(widest, pen.width);
        result.lines.push_back(pl);
    }
    float alignWidth = s.alignWidth > 0 ? s.alignWidth : widest;
    for (size_t li = 0; li < result.lines.size(); ++li) {
        auto& pl = result.lines[li];
        float extra = alignWidth - pl.width;
        // A line wider than alignWidth has a negative extra, so Center and Right shift it to the
        // left of the block's edge.
        pl.offset = alignedOffset(s.alignment, extra);
        if (s.alignment == UITextAlignment::Justified) {
            // The last line of a paragraph keeps its natural spacing. lines and result.lines run
            // in parallel, so li fits both.
            if (lines[li].endsParagraph || extra <= 0) continue;
            int gaps = 0;
            for (int g = pl.first; g < pl.first + pl.count; ++g)
                gaps += isSpace(result.glyphs[g].ch);
            if (gaps == 0) continue;
            // Spreads the spare width over the spaces: an extra of 12 with 3 spaces gives 4 each,
            // so the words after them move by 4, 8 and 12. A space takes the shift gathered before
            // it and widens only what follows.
            float per = extra / gaps, shift = 0;
            for (int g = pl.first; g < pl.first + pl.count; ++g) {
                result.glyphs[g].x += shift;
                if (isSpace(result.glyphs[g].ch)) shift += per;
            }
            pl.width = alignWidth;
        }
    }
    // The width is that of the widest line before stretching, so justified lines may reach beyond
    // it when alignWidth is larger.
    result.size = {widest, blockHeight(result.lines.size(), size, s.spacingY)};
    for (char32_t c : placed)
        AppendUtf8(result.text, c);
}

} // namespace widgets
