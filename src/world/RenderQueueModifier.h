#pragma once
// Keeps a 3-D effect drawn in step with a UI widget: in front of, just over, or behind the widget's draw call.

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Object.h"
#include "engine/render/Renderer.h"
#include "widgets/UIWidget.h"

#include <vector>

// Sets the render queue of the effect's renderers from the widget's draw call whenever that queue changes.
class RenderQueueModifier : public engine::Behaviour {
public:
    enum class RenderType { FRONT = 0, MID = 1, BACK = 2 };

    engine::Ref<widgets::UIWidget> m_target;
    RenderType m_type = RenderType::FRONT;

    // The queue for the effect beside a draw call of the given queue.
    static int QueueFor(int drawCallQueue, RenderType type);

    void describe(engine::Fields& f) override;
    void Start() override;
    void LateUpdate() override;
    // Applies the queue next to a draw call's queue; returns whether the renderers changed.
    bool Apply(int drawCallQueue);

    int lastQueue() const { return _lastQueue; }
    std::vector<engine::Ref<engine::Renderer>> _renderers;

private:
    int _lastQueue = 0;
};

ENGINE_ENUM_NAMES(RenderQueueModifier::RenderType, {RenderQueueModifier::RenderType::FRONT, "FRONT"},
                  {RenderQueueModifier::RenderType::MID, "MID"}, {RenderQueueModifier::RenderType::BACK, "BACK"})
