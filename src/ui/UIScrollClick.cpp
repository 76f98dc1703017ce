/*
 * Looks up the first component on the target that implements IScrollClick while awaking, then
 * hands it the touch position on each click.
 */
#include "ui/UIScrollClick.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "widgets/UICamera.h"

ENGINE_REGISTER_COMPONENT(UIScrollClick);

void UIScrollClick::describe(engine::Fields& f) {
    f("target", target);
}

void UIScrollClick::Awake() {
    scollClick = nullptr;
    if (!target) return;
    for (engine::Component* c : target->GetComponents<engine::Component>())
        if (auto* s = dynamic_cast<IScrollClick*>(c)) {
            scollClick = s;
            // The raw interface pointer cannot tell that its component was destroyed, so OnClick
            // tests this reference too.
            scrollClickComponent_ = c;
            return;
        }
}

void UIScrollClick::OnClick() {
    // The target may have gone since.
    if (!scollClick || !scrollClickComponent_) return;
    scollClick->ScrollClicked(widgets::UICamera::lastEventPosition());
}
