// Damaged font files: the tables are checked against the size before the TrueType reader sees them, and a bad
// configured font gives way to the bundled one.

#include "widgets/UIFont.h"

#include "../../fuzz/FontFuzz.h"

#include "engine/Log.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using widgets::UIFont;

namespace {

std::vector<unsigned char> bundledBytes() {
    std::ifstream in(UIFont::kSystemFont, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

uint32_t u32(const std::vector<unsigned char>& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

void put32(std::vector<unsigned char>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// The directory record of a table, or 0.
size_t record(const std::vector<unsigned char>& b, const char* tag) {
    const size_t n = (size_t{b[4]} << 8) | b[5];
    for (size_t i = 0; i < n; ++i)
        if (std::equal(tag, tag + 4, b.begin() + static_cast<long>(12 + i * 16))) return 12 + i * 16;
    return 0;
}

// Every damaged copy is refused with a reason, and its text calls are harmless.
TEST(UIFontTest, DamagedFontsAreRefusedBeforeTheReaderSeesThem) {
    const std::vector<unsigned char> good = bundledBytes();
    ASSERT_GT(good.size(), 100000u) << "fonts-dejavu-core is needed";
    ASSERT_EQ(UIFont::CheckTables(good.data(), good.size()), "");
    EXPECT_TRUE(UIFont("good", good).valid());

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases;
    for (size_t keep : {size_t{0}, size_t{11}, size_t{200}, size_t{4096}, good.size() / 2, good.size() - 1})
        cases.push_back(
            {"truncated", std::vector<unsigned char>(good.begin(), good.begin() + static_cast<long>(keep))});
    auto withTable = [&](const char* tag, auto change) {
        std::vector<unsigned char> b = good;
        const size_t rec = record(b, tag);
        EXPECT_NE(rec, 0u) << tag;
        change(b, rec);
        return b;
    };
    cases.push_back(
        {"glyf beyond the end", withTable("glyf", [](auto& b, size_t rec) { put32(b, rec + 12, 0x7fffffff); })});
    cases.push_back(
        {"cmap offset beyond the end", withTable("cmap", [](auto& b, size_t rec) { put32(b, rec + 8, 0xfffffff0); })});
    cases.push_back({"loca entry past glyf", withTable("loca", [](auto& b, size_t rec) {
                         const size_t loca = u32(b, rec + 8);
                         put32(b, loca + 40, 0x7ffffff0); // long offsets in this font
                     })});
    cases.push_back({"no hmtx", withTable("hmtx", [](auto& b, size_t rec) { b[rec] = 'x'; })});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.bytes.size()));
        EXPECT_NE(UIFont::CheckTables(c.bytes.data(), c.bytes.size()), "");
        UIFont font(c.name, c.bytes);
        EXPECT_FALSE(font.valid());
        EXPECT_EQ(font.Advance(U'A', 20), 0);
        EXPECT_EQ(font.RenderText(U"Abc", 16, 64, 24), std::vector<uint8_t>(64 * 24, 0));
    }
}

TEST(UIFontTest, ATruncatedConfiguredFontGivesWayToTheBundledOne) {
    const std::vector<unsigned char> good = bundledBytes();
    const std::string path = testing::TempDir() + "/truncated_font.ttf";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size() / 3));
    }
    setenv(UIFont::kEnvironmentVariable, path.c_str(), 1);
    UIFont::ClearCache();
    const int errors = engine::Log::ErrorCount();
    auto font = UIFont::Get();
    unsetenv(UIFont::kEnvironmentVariable);
    EXPECT_GT(engine::Log::ErrorCount(), errors); // reported
    ASSERT_TRUE(font && font->valid());
    EXPECT_EQ(font->path(), UIFont::kSystemFont);
    EXPECT_GT(font->Advance(U'A', 20), 0);
    const auto pixels = font->RenderText(U"Abc", 16, 64, 24);
    EXPECT_NE(pixels, std::vector<uint8_t>(64 * 24, 0));
    UIFont::ClearCache();
    std::filesystem::remove(path);
}

// A glyph page lets its pixels go once applied and draws them, or its alpha alone (all of it or a part), again when
// read; a glyph added afterwards lands on the pixels drawn again, so nothing already there is lost, and only the
// new glyphs' part is told as changed.
TEST(UIFontTest, GlyphPagesDrawnAgainHoldEveryGlyph) {
    UIFont font(UIFont::kSystemFont);
    ASSERT_TRUE(font.valid());
    for (char32_t ch : std::u32string(U"Score 1234"))
        font.GetGlyph(ch, 30);
    ASSERT_EQ(font.pages().size(), 1u);
    const std::shared_ptr<engine::Texture2D> page = font.pages()[0];
    // Placing glyphs draws no page: it is drawn when read.
    EXPECT_TRUE(page->pixelsReleased());
    const std::vector<engine::Color32> first = page->pixels();
    font.ApplyPages();
    EXPECT_TRUE(page->pixelsReleased());
    EXPECT_TRUE(page->pixels() == first);
    page->ReleasePixels(); // as the renderer does after its upload
    const uint64_t before = page->version();
    // One glyph placed on the released page, one on the page read (holding its pixels): both must show.
    font.GetGlyph(U'W', 44);
    EXPECT_TRUE(page->pixelsReleased());
    ASSERT_FALSE(page->pixels() == first);
    font.GetGlyph(U'q', 44);
    const std::vector<engine::Color32> both = page->pixels();
    EXPECT_FALSE(both == first);
    // Only the new glyphs' places changed.
    size_t changed = 0;
    for (size_t i = 0; i < both.size(); ++i)
        if (!(both[i] == first[i])) {
            ++changed;
            EXPECT_EQ(first[i].a, 0) << "pixel " << i << " of an earlier glyph was overwritten";
        }
    EXPECT_GT(changed, 0u);
    std::vector<uint8_t> alpha;
    EXPECT_FALSE(page->ReleasedAlpha(alpha)) << "a page with pixels of its own";
    font.ApplyPages();
    EXPECT_TRUE(page->pixelsReleased());
    // Released, the page gives its alpha alone (what the renderer uploads), the same as its pixels', without making
    // them.
    ASSERT_TRUE(page->ReleasedAlpha(alpha));
    EXPECT_TRUE(page->pixelsReleased());
    ASSERT_EQ(alpha.size(), both.size());
    for (size_t i = 0; i < both.size(); ++i)
        ASSERT_EQ(alpha[i], both[i].a) << "pixel " << i;
    // The page tells the new glyphs' part alone as changed, and gives that part's alpha (what the renderer sends).
    engine::TextureRegion part;
    ASSERT_TRUE(page->ChangedSince(before, part));
    EXPECT_LT(part.width * part.height, page->width() * page->height() / 20);
    for (size_t i = 0; i < both.size(); ++i)
        if (!(both[i] == first[i])) {
            const int x = static_cast<int>(i) % page->width(), y = static_cast<int>(i) / page->width();
            EXPECT_TRUE(x >= part.x && x < part.x + part.width && y >= part.y && y < part.y + part.height)
                << "pixel " << x << "," << y << " changed outside the part told";
        }
    ASSERT_TRUE(page->ReleasedAlpha(alpha, part));
    ASSERT_EQ(alpha.size(), static_cast<size_t>(part.width) * part.height);
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x)
            ASSERT_EQ(alpha[static_cast<size_t>(y) * part.width + x],
                      both[static_cast<size_t>(part.y + y) * page->width() + part.x + x].a)
                << "part pixel " << x << "," << y;
    EXPECT_TRUE(page->pixels() == both);
}

// A counter counting up brings new digits frame after frame: the page (a full upload each time) changes only when
// the first digit of a size arrives.
TEST(UIFontTest, ACounterCountingUpChangesItsPageOnce) {
    UIFont font(UIFont::kSystemFont);
    ASSERT_TRUE(font.valid());
    font.RequestCharacters("0", 42);
    ASSERT_EQ(font.pages().size(), 1u);
    const uint64_t version = font.pages()[0]->version();
    for (const char* shown : {"1", "12", "123", "4567", "98"})
        font.RequestCharacters(shown, 42);
    EXPECT_EQ(font.pages()[0]->version(), version);
    font.RequestCharacters("7", 27);
    EXPECT_NE(font.pages()[0]->version(), version) << "another size is new glyphs";
}

// The fuzz corpus: every input is handled; the tiny seed font is taken and draws.
TEST(UIFontTest, TheFuzzCorpusIsHandled) {
    const std::filesystem::path corpus = std::filesystem::path(RUNNER_TEST_FIXTURES) / "fuzz" / "font";
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
        SCOPED_TRACE(entry.path().filename().string());
        font_fuzz::RunInput(bytes.data(), bytes.size());
        ++inputs;
    }
    EXPECT_GE(inputs, 1);
    std::ifstream in(corpus / "tiny.ttf", std::ios::binary);
    UIFont tiny("tiny", std::vector<unsigned char>{std::istreambuf_iterator<char>(in), {}});
    ASSERT_TRUE(tiny.valid());
    EXPECT_TRUE(tiny.HasGlyph(U'B'));
    EXPECT_NE(tiny.RenderText(U"AB", 16, 48, 24), std::vector<uint8_t>(48 * 24, 0));
}

} // namespace
