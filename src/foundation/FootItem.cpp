/*
 * Turns three optional sprites on or off together when the filled state flips.
 */
#include "foundation/FootItem.h"

void FootItem::SetFill(bool isfill) {
    if (isfill == isFilled) return;
    isFilled = isfill;
    for (const auto& sprite : {fill, arrow, fillIcon})
        if (sprite) sprite->SetEnabled(isfill);
}
