// The mini-game touch adapter adds the channel's touch-input override only on the mini-game channels, and says
// when the override does not exist.

#include "services/WXTouchInputAdapter.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "services/AppConfig.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An empty component registered under the override's type name, so that the adapter can create it
// by name.
class FakeTouchOverride : public engine::Behaviour {};

TEST(WXTouchInputAdapterTest, TheOverrideIsAddedOnlyOnTheMiniGameChannels) {
    engine::Log::SetConsole(false);
    engine::Engine eng;
    struct Case {
        Quorvel::AppChannel channel;
        bool overrideExists;
        const char* log; // the line written, empty for none
        bool added;
    };
    // The order matters, because a registered type stays registered for the later rows. The row
    // without the override must come first, and the last row shows that another channel adds and
    // logs nothing even though the type exists.
    const Case cases[] = {
        {Quorvel::AppChannel::WeChat, false, "#quorvel sdk 创建：WXTouchInputOverride 失败", false},
        {Quorvel::AppChannel::WeChat_QVSDK, true, "#quorvel sdk 创建：WXTouchInputOverride 成功", true},
        {Quorvel::AppChannel::Tolv, true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.channel));
        if (c.overrideExists && !engine::Registry::HasComponent(Quorvel::WXTouchInputAdapter::OverrideType))
            engine::Registry::RegisterComponent<FakeTouchOverride>(Quorvel::WXTouchInputAdapter::OverrideType);
        auto config = std::make_shared<Quorvel::AppConfigAsset>();
        config->CHANNEL = c.channel;
        // The channel must be set before the adapter is added, since the log and the added
        // component are checked right after that with no frame run.
        Quorvel::AppConfigAsset::SetInstance(config);
        std::string logged;
        const int sub = engine::Log::Subscribe([&](const engine::LogEntry& e) {
            // Only lines that begin with the adapter's prefix are kept, so other log output cannot
            // upset the comparison.
            if (e.message.rfind("#quorvel sdk", 0) == 0) logged = e.message;
        });
        engine::GameObject* go = engine::GameObject::Create("Touch");
        go->AddComponent<Quorvel::WXTouchInputAdapter>();
        engine::Log::Unsubscribe(sub);
        EXPECT_EQ(logged, c.log);
        EXPECT_EQ(go->GetComponent<FakeTouchOverride>() != nullptr, c.added);
    }
    // The configuration is global, so it is cleared for the tests that follow.
    Quorvel::AppConfigAsset::SetInstance(nullptr);
    engine::Log::SetConsole(true);
}

} // namespace
