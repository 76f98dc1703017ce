#pragma once
// The global ranking list of the ranking screen. No ranking source fills it on the device, so showing it reports
// a data error once until it is hidden again.

#include "engine/Component.h"
#include "engine/Object.h"
#include "foundation/TopRun.h"

#include <memory>
#include <vector>

namespace engine {
class Template;
}
namespace widgets {
class UITable;
}
class TopRunCell;

enum class PullListResult { NetError = 0, NoData = 1, DataError = 2, ServerError = 3, Success = 4, None = 5 };

class GlobalScrollView : public engine::Behaviour {
public:
    void describe(engine::Fields& f) override;

    void Show();
    void Hide() { isShow = false; }
    // The list is not filled on the device.
    void FillTable() {}

    std::shared_ptr<engine::Template> rankcellPrefab;
    engine::Ref<widgets::UITable> table;
    engine::Ref<engine::GameObject> separateGo;
    std::vector<engine::Ref<TopRunCell>> cacheCells;
    PullListResult result = PullListResult::None;
    float pullListTime = 0;
    std::vector<TopRun> topRunList;
    bool isShow = false;
};
