/*
 * On the three WeChat channels, adds the override component to its own object and logs the
 * outcome; other channels return without a log line.
 */
#include "services/WXTouchInputAdapter.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "services/AppConfig.h"

ENGINE_REGISTER_COMPONENT_AS(Quorvel::WXTouchInputAdapter, "WXTouchInputAdapter");

namespace Quorvel {

void WXTouchInputAdapter::Awake() {
    const AppChannel channel = AppConfig::CHANNEL();
    if (channel != AppChannel::WeChat && channel != AppChannel::WeChat_ASC && channel != AppChannel::WeChat_QVSDK)
        return;
    // The registry is asked first, so an unregistered type ends in the failure log without an
    // attempt to add it.
    if (engine::Registry::HasComponent(OverrideType) && gameObject()->AddComponentByName(OverrideType)) {
        engine::Log::Info("#quorvel sdk 创建：WXTouchInputOverride 成功");
        return;
    }
    engine::Log::Info("#quorvel sdk 创建：WXTouchInputOverride 失败");
}

} // namespace Quorvel
