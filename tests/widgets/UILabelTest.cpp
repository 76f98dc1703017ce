/*
 * Checks how a label turns its text into lines, sizes and quads under the different overflow
 * modes, with and without markup, effects, missing fonts and translations. Expected widths are
 * measured with UIText::Print on the same font instead of being written as numbers. The font
 * cache, the font's environment variable and the translations outlive a single label, so the tests
 * that change them put them back at the end.
 */
#include "WidgetFixture.h"

#include "widgets/UIFont.h"
#include "widgets/UILocalization.h"
#include "widgets/UIText.h"

#include <cmath>
#include <cstdlib>

using namespace widgets;
using engine::Vector2;

namespace {

class UILabelTest : public WidgetFixture {
protected:
    UILabel* label(const std::string& text, int w, int h, UILabelOverflow o, int size = 20) {
        auto* l = object("Label")->AddComponent<UILabel>();
        l->SetOverflowMethod(o);
        l->SetDimensions(w, h);
        l->SetFontSize(size);
        l->SetText(text);
        return l;
    }
    // Prints with the bundled default settings apart from font and size, so the result is the
    // natural width of the text. Tests derive their label widths from it and so do not depend on
    // the exact glyph widths of the installed font.
    float width(const std::string& s, float size = 20) {
        UITextSettings st;
        st.font = UIFont::Get().get();
        st.fontSize = size;
        return UIText::Print(s, st).size.x;
    }
};

TEST_F(UILabelTest, PrintedSizeIsLinesTimesFontSizePlusSpacing) {
    ASSERT_TRUE(UIFont::Get()->valid()) << "the system font is missing (fonts-dejavu-core)";
    auto* l = label("one\ntwo\nthree", 400, 400, UILabelOverflow::ResizeFreely);
    l->SetSpacing(0, 4);
    EXPECT_EQ(l->lineCount(), 3);
    // Spacing counts between lines only: 3 lines of 20 and 2 gaps of 4 make 68, not 72.
    EXPECT_FLOAT_EQ(l->printedSize().y, 3 * 20 + 2 * 4);
    EXPECT_NEAR(l->printedSize().x, width("three"), 0.01f);
    // Resizing freely makes the widget as large as its text.
    EXPECT_EQ(l->width(), static_cast<int>(std::ceil(width("three") - 0.001f)));
    EXPECT_EQ(l->height(), 68);
}

TEST_F(UILabelTest, WrapsAtSpacesAndBreaksLongWords) {
    // Rounding up and adding one unit leaves room for "alpha beta" despite fractions, but not for
    // "gamma" as well. The two lines of 20 then replace the given height of 200 with 40.
    float w = width("alpha beta");
    auto* l = label("alpha beta gamma", static_cast<int>(std::ceil(w)) + 1, 200, UILabelOverflow::ResizeHeight);
    EXPECT_EQ(l->processedText(), "alpha beta\ngamma");
    EXPECT_EQ(l->height(), 40);
    // A word wider than the label breaks between characters rather than overflowing.
    auto* narrow =
        label("abcdefghij", static_cast<int>(std::ceil(width("abcde"))) + 1, 200, UILabelOverflow::ResizeHeight);
    EXPECT_EQ(narrow->processedText(), "abcde\nfghij");
    EXPECT_LE(narrow->printedSize().x, narrow->width());
}

TEST_F(UILabelTest, OverflowModesKeepTheTextInsideTheirLimits) {
    const std::string text = "the quick brown fox jumps over the lazy dog again and again";
    auto* clamp = label(text, 200, 45, UILabelOverflow::ClampContent);
    EXPECT_EQ(clamp->lineCount(), 2); // a third line of 20 would not fit 45
    EXPECT_FALSE(clamp->fits());
    EXPECT_EQ(clamp->finalFontSize(), 20);

    // Shrinking lowers the font size until the whole text fits, where clamping kept size 20 and
    // cut lines off. The 45.01 below allows for rounding.
    auto* shrink = label(text, 200, 45, UILabelOverflow::ShrinkContent);
    EXPECT_TRUE(shrink->fits());
    EXPECT_LT(shrink->finalFontSize(), 20);
    EXPECT_LE(shrink->printedSize().y, 45.01f);

    // A height of 400 has room for many lines of 20, so it is the line limit that cuts the text to
    // one.
    auto* lines = label(text, 200, 400, UILabelOverflow::ClampContent);
    lines->SetMaxLineCount(1);
    EXPECT_EQ(lines->lineCount(), 1);
}

// A plain single line (most counters) is laid out by a shorter way: it must place every glyph exactly where the
// general way does, here reached by the same text behind a style tag that prints nothing.
TEST_F(UILabelTest, APlainLineIsPlacedExactlyAsTheGeneralLayoutPlacesIt) {
    ASSERT_TRUE(UIFont::Get()->valid());
    // The samples cover digits, letter pairs that fonts often kern, a leading space, punctuation
    // and brackets that could be taken for markup.
    const char* texts[] = {"0", "1234567", "AV To Wa", " lead", "x 1,250 / 99!", "[]a"};
    const UITextAlignment alignments[] = {UITextAlignment::Left, UITextAlignment::Center, UITextAlignment::Right,
                                          UITextAlignment::Justified};
    for (const char* text : texts)
        for (UITextAlignment a : alignments)
            for (float spacing : {0.0f, 1.5f})
                for (float alignWidth : {0.0f, 300.0f}) {
                    SCOPED_TRACE(std::string(text) + " alignment " + std::to_string(static_cast<int>(a)) + " spacing " +
                                 std::to_string(spacing) + " width " + std::to_string(alignWidth));
                    UITextSettings st;
                    st.font = UIFont::Get().get();
                    st.fontSize = 23;
                    st.spacingX = spacing;
                    st.spacingY = 3;
                    st.alignment = a;
                    st.alignWidth = alignWidth;
                    // Must be printed before encoding is switched on below, since both prints
                    // share the same settings object.
                    const UIPrintedText plain = UIText::Print(text, st);
                    st.encoding = true;
                    // Escaping keeps the brackets of "[]a" as text, so the two prints differ only
                    // in the route taken.
                    const UIPrintedText general = UIText::Print(std::string("[b]") + UIText::EscapeMarkup(text), st);
                    // Asserted rather than expected, because the loop below indexes both lists by
                    // the length of the first.
                    ASSERT_EQ(plain.glyphs.size(), general.glyphs.size());
                    for (size_t i = 0; i < plain.glyphs.size(); ++i) {
                        EXPECT_EQ(plain.glyphs[i].ch, general.glyphs[i].ch);
                        // Compared for equality, not nearness: even a rounding difference between
                        // the two layouts counts as a failure.
                        EXPECT_EQ(plain.glyphs[i].x, general.glyphs[i].x) << i;
                        EXPECT_EQ(plain.glyphs[i].line, general.glyphs[i].line);
                        EXPECT_EQ(plain.glyphs[i].color, general.glyphs[i].color);
                    }
                    ASSERT_EQ(plain.lines.size(), 1u);
                    ASSERT_EQ(general.lines.size(), 1u);
                    EXPECT_EQ(plain.lines[0].width, general.lines[0].width);
                    EXPECT_EQ(plain.lines[0].offset, general.lines[0].offset);
                    EXPECT_EQ(plain.lines[0].count, general.lines[0].count);
                    EXPECT_EQ(plain.size, general.size);
                    EXPECT_EQ(plain.fits, general.fits);
                    EXPECT_EQ(plain.text, text);
                    EXPECT_EQ(general.text, text);
                }
}

TEST_F(UILabelTest, MarkupIsOffByDefaultAndPrintsOutsideTextVerbatim) {
    const std::string name = "[FF0000]Bob[-]";
    auto* plain = label(name, 400, 40, UILabelOverflow::ResizeFreely);
    EXPECT_EQ(plain->processedText(), name);

    auto* coded = label(name, 400, 40, UILabelOverflow::ResizeFreely);
    // Switched on after the text was set, so the label has to process the text it already holds
    // again.
    coded->SetSupportEncoding(true);
    EXPECT_EQ(coded->processedText(), "Bob");
    // Escaped outside text keeps its brackets even inside a marked-up label.
    coded->SetText("[00FF00]Hi[-] " + UIText::EscapeMarkup(name));
    EXPECT_EQ(coded->processedText(), "Hi " + name);
}

TEST_F(UILabelTest, OutlineDrawsEffectCopiesBehindTheGlyphs) {
    auto* l = label("Ab", 200, 40, UILabelOverflow::ResizeFreely);
    l->SetColor(engine::Color::white());
    step();
    int plainQuads = static_cast<int>(l->geometry().quadCount());
    ASSERT_EQ(plainQuads, 2);
    l->SetEffectStyle(UILabelEffect::Outline);
    l->SetEffectColor(engine::Color::black());
    // Read without a step in between, so the geometry has to take in the new effect on request.
    // The outline adds four copies per glyph: 2 glyph quads and 4 * 2 copies make 10.
    const UIGeometry& g = l->geometry();
    ASSERT_EQ(g.quadCount(), 10);
    // Effect copies first, in the effect colour; the glyphs last, on top.
    EXPECT_EQ(g.verts[0].color, engine::Color::black());
    EXPECT_EQ(g.verts.back().color, engine::Color::white());
}

TEST_F(UILabelTest, MissingFontsAreReportedAndTheBundledOneDraws) {
    // A missing face falls back to the default font with a warning.
    int warnings = engine::Log::WarningCount();
    auto* other = label("text", 200, 40, UILabelOverflow::ResizeFreely);
    other->SetFont("NoSuchFace");
    EXPECT_EQ(other->lineCount(), 1);
    EXPECT_GT(engine::Log::WarningCount(), warnings);

    // A configured font that is missing is an error, and the bundled font draws the text.
    setenv(UIFont::kEnvironmentVariable, "/nonexistent/NoSuchFont.ttf", 1);
    // The variable takes effect through a fresh load; with the cache kept, the font loaded earlier
    // would still be found and no error logged.
    UIFont::ClearCache();
    // The log counters run on across tests, so the check compares with the count taken just
    // before.
    int errors = engine::Log::ErrorCount();
    auto* l = label("text", 200, 40, UILabelOverflow::ResizeFreely);
    EXPECT_EQ(l->lineCount(), 1);
    step();
    EXPECT_GT(engine::Log::ErrorCount(), errors);
    EXPECT_FALSE(l->geometry().empty());
    // Both steps are needed for later tests to get the usual font back. The checks above are
    // EXPECTs, so a failing one still lets this cleanup run.
    unsetenv(UIFont::kEnvironmentVariable);
    UIFont::ClearCache();
}

TEST_F(UILabelTest, LocalizedLabelsFollowTheLanguage) {
    UILocalization::Set("TITLE", "Settings");
    auto* l = label("", 200, 40, UILabelOverflow::ResizeFreely);
    auto* loc = l->gameObject()->AddComponent<UILocalize>();
    loc->key = "TITLE";
    loc->Refresh();
    EXPECT_EQ(l->text(), "Settings");
    // Replacing the text does not count as a refresh here; the label is read again after the
    // language switch, which must update it without another Refresh call.
    UILocalization::Set("TITLE", "Einstellungen");
    UILocalization::SetLanguage("German");
    EXPECT_EQ(l->text(), "Einstellungen");
    // Language and entries are shared by the whole program, so they are reset for the tests that
    // follow.
    UILocalization::SetLanguage("English");
    UILocalization::Clear();
    EXPECT_EQ(UILocalization::Get("TITLE"), "TITLE"); // a missing key shows itself
}

} // namespace
