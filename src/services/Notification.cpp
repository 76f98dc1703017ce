/*
 * Switches a badge's dot sprites on and off by index, passing over an index out of range and an
 * empty reference.
 */
#include "services/Notification.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "widgets/UISprite.h"

ENGINE_REGISTER_COMPONENT(Notification);

void Notification::describe(engine::Fields& f) {
    f("dots", dots)("ids", ids);
}

void Notification::SetNotification(int id, bool value) {
    if (id < 0 || static_cast<size_t>(id) >= dots.size()) return;
    if (widgets::UISprite* dot = dots[static_cast<size_t>(id)].get()) dot->SetEnabled(value);
}
