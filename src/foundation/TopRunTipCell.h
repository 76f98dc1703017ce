#pragma once
// A section header row of a ranking list: the cup colour and title of the gold, silver and bronze sections.

#include "engine/Math.h"
#include "engine/Object.h"
#include "ui/RankCell.h"

#include <vector>

namespace widgets {
class UILabel;
class UISprite;
} // namespace widgets

// Header rows carry the ranks -1 (gold), -2 (silver) and -3 (bronze).
class TopRunTipCell : public RankCell {
public:
    TopRunTipCell() : cupIcons(4) {}

    engine::Ref<widgets::UILabel> title;
    engine::Color goldColor = engine::Color::white();
    engine::Color silveryColor = engine::Color::white();
    engine::Color copperColor = engine::Color::white();
    std::vector<engine::Ref<widgets::UISprite>> cupIcons;

    void describe(engine::Fields& f) override;
    void RefreshUI(const TopRun* topRun) override;
    int rankId() const { return _rankId; }

private:
    int _rankId = 0;
};
