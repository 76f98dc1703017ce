#pragma once
// A label that floats from one place to another and fades out on the way, then hides (or removes its object):
// the "+1" over a counter.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <string>

namespace engine {
class Transform;
}
namespace widgets {
class UILabel;
}

class ScrollingTextLabel : public engine::Behaviour {
public:
    void describe(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override { isScrolling = false; }

    // The fade takes the last fadeOutDuration seconds of duration (all of it when longer).
    void StartScrolling(const std::string& text, engine::Vector3 startLocalPos, engine::Vector3 endLocalPos,
                        float duration, float fadeOutDuration, bool destroyWhenDone);

    engine::Ref<widgets::UILabel> label;
    engine::Ref<engine::Transform> labelTransform;
    engine::Color labelBaseColor = engine::Color::white();
    bool isScrolling = false;
    // Disabled in the middle of a scroll that was to remove the object: it goes when enabled again.
    bool destroyOnDisable = false;

private:
    engine::Routine scroll(std::string text, engine::Vector3 start, engine::Vector3 end, float duration,
                           float fadeOutDuration, bool destroyWhenDone);
};
