/*
 * Binds the ranking list's fields and, on the first Show after a Hide, has the notice controller
 * report a data error; isShow holds back repeats.
 */
#include "ui/GlobalScrollView.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "foundation/TopRunCell.h"
#include "ui/UISliderInController.h"
#include "widgets/UITable.h"

ENGINE_REGISTER_COMPONENT(GlobalScrollView);

void GlobalScrollView::describe(engine::Fields& f) {
    f("rankcellPrefab", rankcellPrefab)("table", table)("separateGo", separateGo);
}

void GlobalScrollView::Show() {
    if (isShow) return;
    isShow = true;
    if (UISliderInController* notices = UISliderInController::Instance()) notices->OnDataErrorPickedUp();
}
