/*
 * Fills a caption label when enabled and a countdown label from the server's time. OnEnable
 * refreshes at once, and Update repeats that after each second of gathered frame time.
 */
#include "foundation/TimeLeft.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "foundation/DateManager.h"
#include "foundation/LanguageKey.h"
#include "foundation/Strings.h"
#include "services/ServeTimeUpdate.h"
#include "widgets/UILabel.h"

#include <exception>

ENGINE_REGISTER_COMPONENT(TimeLeft);

void TimeLeft::describe(engine::Fields& f) {
    f("frontLbl", frontLbl)("timeLbl", timeLbl);
}

void TimeLeft::OnEnable() {
    if (frontLbl) frontLbl->SetText(Strings::Get(LanguageKey::UI_SCREEN_RANK_TIME));
    Refresh();
}

void TimeLeft::Update() {
    if (time < 1) {
        time += engine::Time::deltaTime();
        return;
    }
    Refresh();
    time = 0;
}

void TimeLeft::Refresh() {
    if (!timeLbl) return;
    // Without a time service, or when building the text throws, the label goes blank and the
    // exception does not leave the frame update.
    try {
        Network::ServeTimeUpdate* server = Network::ServeTimeUpdate::Instance();
        if (!server) throw std::runtime_error("no server time");
        timeLbl->SetText(DateManager::TopRunRemainTimeToString(server->ServerTime(), server->time()));
    } catch (const std::exception&) {
        timeLbl->SetText("");
    }
}
