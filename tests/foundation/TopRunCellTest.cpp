// The ranking rows: which widgets a row shows for its rank, and the section headers.

#include "foundation/TopRunCell.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/TopRunTipCell.h"
#include "foundation/TopRunToggle.h"
#include "services/ServerManager.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"
#include "widgets/UITexture.h"

#include <gtest/gtest.h>

namespace {

// Puts the widget on a child object of its own, so that a row can show or hide it separately from
// its siblings.
template <class W> W* widget(engine::GameObject* parent, const char* name) {
    return engine::GameObject::Create(name, parent->transform())->AddComponent<W>();
}

bool shown(const engine::Component* c) {
    return c->gameObject()->activeSelf();
}

// Builds a row with its widgets wired by hand, as they must be before the first refresh. The
// server data is reset on both sides because the manager is a single shared instance.
class TopRunCellTest : public ::testing::Test {
protected:
    void SetUp() override {
        Network::ServerManager::ResetInstance();
        row = engine::GameObject::Create("Row");
        cell = row->AddComponent<TopRunCell>();
        cell->rankSpr = widget<widgets::UISprite>(row, "rank");
        cell->rankLbl = widget<widgets::UILabel>(row, "rankLabel");
        cell->fillTopSpr = widget<widgets::UISprite>(row, "fillTop");
        cell->fillSpr = widget<widgets::UISprite>(row, "fill");
        cell->scroeTopLbl = widget<widgets::UILabel>(row, "scoreTop");
        cell->scroeLbl = widget<widgets::UILabel>(row, "score");
        cell->playerNameToplbl = widget<widgets::UILabel>(row, "nameTop");
        cell->playerNamelbl = widget<widgets::UILabel>(row, "name");
        cell->countrySpr = widget<widgets::UISprite>(row, "country");
        cell->headTxt = widget<widgets::UITexture>(row, "head");
    }
    void TearDown() override { Network::ServerManager::ResetInstance(); }

    // As a member the engine exists before SetUp creates the first object and is still there
    // during TearDown.
    engine::Engine engine;
    engine::GameObject* row = nullptr;
    TopRunCell* cell = nullptr;
};

// Ranks 1 to 3 use the sprite and the "top" widgets, lower ranks the plain labels. One cell serves
// all cases in turn, so going from rank 3 to rank 6 also proves that a refresh hides what the
// previous one showed.
TEST_F(TopRunCellTest, RowsShowTheVariantOfTheirRank) {
    struct Case {
        int rank;
        bool rankSprite, topFill, plainFill;
        const char* sprite;
    };
    // Ranks 6 and 7 differ in the plain fill alone. A null sprite name means that the sprite is
    // hidden and its name is not compared.
    const Case cases[] = {{1, true, true, false, "Rank_icon_place_first"},
                          {3, true, true, false, "Rank_icon_place_third"},
                          {6, false, false, true, nullptr},
                          {7, false, false, false, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        // The country comes from the server's record for the user id and not from the entry, so it
        // has to be set before the refresh.
        Network::ServerManager::Instance().GetTopRunInfo("u" + std::to_string(c.rank))->countryCode = "SE";
        TopRun entry{"u" + std::to_string(c.rank), 1000 * c.rank, c.rank};
        cell->RefreshUI(&entry);
        EXPECT_EQ(shown(cell->rankSpr.get()), c.rankSprite);
        EXPECT_EQ(shown(cell->rankLbl.get()), !c.rankSprite);
        EXPECT_EQ(shown(cell->fillTopSpr.get()), c.topFill);
        EXPECT_EQ(shown(cell->fillSpr.get()), c.plainFill);
        if (c.sprite) {
            EXPECT_EQ(cell->rankSpr->spriteName(), c.sprite);
        }
        // The score goes to one of two labels depending on the rank; 3000 for rank 3 is read from
        // the top one, 6000 for rank 6 from the other.
        const widgets::UILabel* score = c.rankSprite ? cell->scroeTopLbl.get() : cell->scroeLbl.get();
        EXPECT_EQ(score->text(), std::to_string(1000 * c.rank));
        // The flag's sprite name is the country code with "@2x" added.
        EXPECT_EQ(cell->countrySpr->spriteName(), "SE@2x");
        EXPECT_EQ(shown(cell->playerNameToplbl.get()), c.rank <= 3);
    }
}

TEST_F(TopRunCellTest, NoEntryRemovesTheRow) {
    TopRun entry{"u1", 5, 5};
    cell->RefreshUI(&entry);
    cell->RefreshUI(nullptr);
    // The handle turns false once its object is destroyed, which the raw pointer could not tell.
    // It is taken before the engine runs on, while the row can still be referred to.
    engine::Ref<engine::GameObject> handle(row);
    engine.RunSeconds(0.2);
    EXPECT_FALSE(handle);
}

// A negative rank marks a section header here; -2 is the silver one.
TEST_F(TopRunCellTest, HeaderRowsChangeOnlyWhenTheirRankChanges) {
    auto* header = engine::GameObject::Create("Header")->AddComponent<TopRunTipCell>();
    header->title = widget<widgets::UILabel>(header->gameObject(), "title");
    header->silveryColor = engine::Color(0.7f, 0.7f, 0.8f, 1);
    for (auto& icon : header->cupIcons)
        icon = widget<widgets::UISprite>(header->gameObject(), "cup");
    TopRun silver{"", 0, -2};
    header->RefreshUI(&silver);
    EXPECT_EQ(header->cupIcons[3]->spriteName(), "Ux_cup_Silver");
    EXPECT_EQ(header->title->color().b, 0.8f);
    // White serves as a marker: its blue of 1.0 differs from the silver 0.8, so a refresh that set
    // the colour again would be noticed.
    header->title->SetColor(engine::Color::white());
    header->RefreshUI(&silver); // the same rank: nothing is set again
    EXPECT_EQ(header->title->color().b, 1.0f);
    EXPECT_EQ(header->rankId(), -2);
}

TEST_F(TopRunCellTest, TabsLightAndRestoreTheirTitleColour) {
    engine::GameObject* tab = engine::GameObject::Create("Tab");
    // The tab stays inactive while its widgets are wired, because Awake reads the title's colour
    // and would otherwise run before there is a title.
    tab->SetActive(false);
    auto* toggle = tab->AddComponent<TopRunToggle>();
    toggle->on_bg = widget<widgets::UISprite>(tab, "bg");
    toggle->on_icon = widget<widgets::UISprite>(tab, "icon");
    toggle->titleLbl = widget<widgets::UILabel>(tab, "title");
    toggle->titleLbl->SetColor(engine::Color(1, 0.5f, 0, 1));
    tab->SetActive(true); // Awake remembers the title's colour
    toggle->Toggle(false);
    EXPECT_FALSE(shown(toggle->on_bg.get()));
    // Green tells the two states apart: it is 1.0 on an unlit tab and returns to the remembered
    // 0.5 when the tab is lit.
    EXPECT_EQ(toggle->titleLbl->color().g, 1.0f);
    toggle->Toggle(true);
    EXPECT_TRUE(shown(toggle->on_icon.get()));
    EXPECT_EQ(toggle->titleLbl->color().g, 0.5f);
}

} // namespace
