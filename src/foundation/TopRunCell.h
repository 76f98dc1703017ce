#pragma once
// A row of a ranking list: rank, name, score, country, level and head picture of one ranked player.

#include "engine/Object.h"
#include "foundation/TopRun.h"
#include "foundation/TopRunInfo.h"
#include "ui/RankCell.h"

#include <memory>
#include <optional>
#include <string>

namespace widgets {
class UILabel;
class UISprite;
class UITexture;
} // namespace widgets

// The first three ranks use the "top" variant of each widget pair, the others the plain one.
class TopRunCell : public RankCell {
public:
    static constexpr const char* goldSpriteName = "Rank_icon_place_first";
    static constexpr const char* sliverSpriteName = "Rank_icon_place_second";
    static constexpr const char* bronzeSpriteName = "Rank_icon_place_third";

    engine::Ref<widgets::UISprite> rankSpr;
    engine::Ref<widgets::UILabel> rankLbl;
    engine::Ref<widgets::UISprite> fillTopSpr;
    engine::Ref<widgets::UISprite> fillSpr;
    engine::Ref<widgets::UISprite> avatarTopSpr;
    engine::Ref<widgets::UISprite> avatarSpr;
    engine::Ref<widgets::UITexture> headTopTxt;
    engine::Ref<widgets::UITexture> headTxt;
    engine::Ref<widgets::UILabel> playerNameToplbl;
    engine::Ref<widgets::UILabel> playerNamelbl;
    engine::Ref<widgets::UILabel> scroeTopLbl;
    engine::Ref<widgets::UILabel> scroeLbl;
    engine::Ref<widgets::UILabel> playerLevelLbl;
    engine::Ref<widgets::UISprite> countrySpr;

    void describe(engine::Fields& f) override;
    void RefreshUI(const TopRun* topRun) override;

private:
    std::optional<TopRun> _data;
    std::shared_ptr<TopRunInfo> _info;
};
