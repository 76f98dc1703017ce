/*
 * Answers reporting calls with absent text and repairs strings into valid UTF-8. The two listener
 * methods of the app object call back before they return, while the request helper first takes a
 * routine through one frame, so its callers must cope with a later callback. That helper is a
 * single shared component. The kept reference is filled by Awake or by a scene search, and emptied
 * when that very component is destroyed.
 */
#include "services/VexoApp.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"

#include <cstdint>

ENGINE_REGISTER_COMPONENT(VexoHttpHelper);

namespace {
engine::Ref<VexoHttpHelper>& kept() {
    static engine::Ref<VexoHttpHelper> instance;
    return instance;
}
const char kReplacement[] = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence at i, 0 when it is not one (overlong forms and surrogates included).
size_t validSequence(const std::string& s, size_t i) {
    // char may be signed, and then a byte such as 0xE2 would be negative and pass the ASCII test
    // below.
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t b = byte(i);
    if (b < 0x80) return 1;
    size_t n = 0;
    // min is the smallest code point that needs n bytes. C0 80 decodes to 0, which is below 0x80,
    // so it is refused as overlong.
    uint32_t cp = 0, min = 0;
    if ((b & 0xE0) == 0xC0) {
        n = 2, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4, cp = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop, so a sequence cut off by the end of the text is not read past it.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 0x29 =
        // 0xE9.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}
} // namespace

VexoApp& VexoApp::Instance() {
    static VexoApp instance;
    return instance;
}

std::string VexoApp::GetUrl(int command) const {
    return command != 0 ? url : trackEventUrl;
}

void VexoApp::Recode(const std::string&, const Listener& listener) {
    if (listener) listener(std::nullopt);
}

void VexoApp::Statistics(const std::string&, const std::string&, const std::string&, const std::string&, int,
                         const Listener& listener) {
    if (listener) listener(std::nullopt);
}

std::string VexoApp::get_uft8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t n = validSequence(text, i);
        if (n == 0) {
            out += kReplacement;
            // Moves on by one byte only, so a good character after a broken start survives: E2 41
            // gives one replacement and then "A".
            ++i;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    return out;
}

VexoHttpHelper* VexoHttpHelper::Instance() {
    if (VexoHttpHelper* h = kept().get()) return h;
    if (auto* found = engine::FindObjectOfType<VexoHttpHelper>(true)) {
        kept() = found;
        return found;
    }
    engine::GameObject* go = engine::GameObject::Create("HttpHelper");
    engine::GameObject::DontDestroyOnLoad(go);
    // The reference is not stored here; Awake of the new component does that.
    return go->AddComponent<VexoHttpHelper>();
}

void VexoHttpHelper::Awake() {
    if (!kept()) {
        kept() = this;
        engine::GameObject::DontDestroyOnLoad(gameObject());
    }
}

void VexoHttpHelper::OnDestroy() {
    // The comparison keeps a dying duplicate from clearing the reference to the kept helper.
    if (kept().get() == this) kept().reset();
}

engine::RoutineHandle VexoHttpHelper::MakeRequest(const std::string& url,
                                                  std::function<void(const std::optional<std::string>&)> callback,
                                                  std::map<std::string, std::string> param) {
    return StartRoutine(Answer(PostRequestData(url, std::move(param), std::move(callback))));
}

engine::RoutineHandle VexoHttpHelper::GetRequest(const std::string& url,
                                                 std::function<void(const std::optional<std::string>&)> callback,
                                                 std::map<std::string, std::string> param) {
    return StartRoutine(Answer(PostRequestData(url, std::move(param), std::move(callback))));
}

// Taken by value, so the routine owns the callback across the frame it waits; a reference could
// dangle by then.
engine::Routine VexoHttpHelper::Answer(PostRequestData data) {
    co_await engine::NextFrame{};
    if (data.callback) data.callback(std::nullopt);
}
