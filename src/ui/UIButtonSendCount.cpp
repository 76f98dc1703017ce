/*
 * Registers both components and, on a click, checks that the id list has entries, not that those
 * entries hold text.
 */
#include "ui/UIButtonSendCount.h"

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(UIButtonSendCount);
ENGINE_REGISTER_COMPONENT(UIFooterHandler);

void UIButtonSendCount::describe(engine::Fields& f) {
    f("IdString", IdString)("toPanelString", toPanelString);
}

void UIButtonSendCount::OnClick() {
    if (IdString.empty()) engine::Log::Error("Idstring is null!!", gameObject());
}
