/*
 * Styles a section header from the rank of its entry: -1, -2 and -3 each select a colour, a cup
 * sprite and a title, which then go to the label and the cup icons.
 */
#include "foundation/TopRunTipCell.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "foundation/Strings.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

ENGINE_REGISTER_COMPONENT(TopRunTipCell);

void TopRunTipCell::describe(engine::Fields& f) {
    f("title", title)("goldColor", goldColor)("silveryColor", silveryColor)("copperColor", copperColor)("cupIcons",
                                                                                                        cupIcons);
}

void TopRunTipCell::RefreshUI(const TopRun* topRun) {
    const int rank = topRun ? topRun->rank : 0;
    // The rank alone selects the look, so an unchanged one needs no work.
    if (rank == _rankId) return;
    _rankId = rank;
    // Null means leave as it is: a rank outside the three sections sets the TOPRUN_RANK0_TITLE
    // text but keeps the colour and icons already shown.
    const engine::Color* colour = nullptr;
    const char* cup = nullptr;
    LanguageKey key = LanguageKey::TOPRUN_RANK0_TITLE;
    switch (rank) {
    case -1:
        colour = &goldColor;
        cup = "Ux_cup_Gold";
        break;
    case -2:
        colour = &silveryColor;
        cup = "Ux_cup_Silver";
        key = LanguageKey::TOPRUN_RANK1_TITLE;
        break;
    case -3:
        colour = &copperColor;
        cup = "Ux_cup_Copper";
        key = LanguageKey::TOPRUN_RANK2_TITLE;
        break;
    default:
        break;
    }
    if (title) {
        if (colour) title->SetColor(*colour);
        title->SetText(Strings::Get(key));
    }
    if (cup)
        for (auto& icon : cupIcons)
            if (icon) icon->SetSpriteName(cup);
}
