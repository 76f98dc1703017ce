/*
 * Carries calls to whichever JavaRuntime is current and brings answers back through a queue of
 * messages. OzkAdBridge turns a JavaException into a log line and a false result, while
 * AndroidStrellPlayerInstance lets it pass to the caller. Post stamps a message with the current
 * frame, and the system at the end hands over the messages of earlier frames at the start of each
 * frame. The queue and the receiver list are shared by all callers and have no lock, so posting,
 * registering and delivering belong on one thread.
 */
#include "services/JavaBridge.h"

#include "engine/EngineSystem.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "foundation/ApplicationRun.h"
#include "services/DesktopServicesLibrary.h"
#include "services/QuorvelSdk.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <map>

namespace Quorvel {

// Booleans need their own branch: std::to_string would turn true into "1", where the text form is
// "True".
std::string JavaValueText(const JavaValue& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return "null";
            else if constexpr (std::is_same_v<T, std::string>)
                return x;
            else if constexpr (std::is_same_v<T, bool>)
                return x ? "True" : "False";
            else
                return std::to_string(x);
        },
        v);
}

void AppendJavaText(std::string& out, const JavaArg& v) {
    std::visit(
        [&out](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                out += "null";
            else if constexpr (std::is_same_v<T, std::string_view>)
                out += x;
            else if constexpr (std::is_same_v<T, bool>)
                out += x ? "True" : "False";
            else {
                // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot
                // run out of room and its error code needs no check. It writes no end mark, which
                // is why the text is appended by its end pointer.
                char buf[24];
                const auto r = std::to_chars(buf, buf + sizeof buf, x);
                out.append(buf, r.ptr);
            }
        },
        v);
}

namespace {
// A static inside a function is built on first use, so it is ready even for code that runs during
// static initialisation.
std::shared_ptr<JavaRuntime>& installed() {
    static std::shared_ptr<JavaRuntime> r;
    return r;
}

struct Message {
    std::string object, method, text;
    int64_t frame;
};
struct MessageState {
    std::deque<Message> queue;
    std::vector<std::tuple<int, std::string, JavaMessages::Receiver>> receivers;
    // Ids count up from 1 and are not reused, not even after Clear, so an old id cannot remove a
    // newer receiver.
    int nextId = 1;
};
MessageState& messages() {
    static MessageState s;
    return s;
}

// The comma expression registers the hook during static initialisation and yields true for the
// constant. A new run drops undelivered messages, but the receivers stay registered.
[[maybe_unused]] const bool kReset = (ApplicationRun::OnNewRun([] { JavaMessages::Clear(); }), true);
} // namespace

// The reference is kept alive by the installed pointer, so do not hold it across a call of
// Install; fetch it anew for each call.
JavaRuntime& JavaRuntime::Current() {
    if (installed()) return *installed();
    return DesktopServicesLibrary::Instance();
}

void JavaRuntime::Install(std::shared_ptr<JavaRuntime> runtime) {
    installed() = std::move(runtime);
}

void JavaMessages::Post(const std::string& objectName, const std::string& method, const std::string& text) {
    messages().queue.push_back({objectName, method, text, engine::Time::frameCount()});
}

void JavaMessages::DeliverDue() {
    MessageState& s = messages();
    const int64_t now = engine::Time::frameCount();
    // Only what was there before this delivery started, so a receiver's own posts wait for a later frame.
    size_t n = 0;
    // The queue is in posting order, so counting stops at the first message that is not yet due.
    // In frame 10, messages of frames 8, 9 and 10 give n = 2, and the third waits for frame 11.
    while (n < s.queue.size() && s.queue[n].frame < now)
        ++n;
    // The test for an empty queue matters because a receiver may call Clear, after which n is
    // larger than what is left.
    for (size_t i = 0; i < n && !s.queue.empty(); ++i) {
        Message m = std::move(s.queue.front());
        s.queue.pop_front();
        // A copy, because a receiver may register or unregister others while it runs, which would
        // upset a loop over the live list. Such changes count from the next message on; a receiver
        // removed during this one can still get it.
        auto receivers = s.receivers;
        for (auto& [id, name, r] : receivers) {
            // Receivers sharing a name all get the message. When none has the name, the message is
            // dropped, as it has already left the queue.
            if (name != m.object || !r) continue;
            try {
                r(m.method, m.text);
            } catch (const std::exception& e) {
                engine::Log::Error("[JavaMessages] " + m.method + " failed: " + e.what());
            }
        }
    }
}

size_t JavaMessages::pending() {
    return messages().queue.size();
}

void JavaMessages::Clear() {
    messages().queue.clear();
}

int JavaMessages::RegisterReceiver(const std::string& objectName, Receiver r) {
    const int id = messages().nextId++;
    messages().receivers.emplace_back(id, objectName, std::move(r));
    return id;
}

void JavaMessages::UnregisterReceiver(int id) {
    auto& v = messages().receivers;
    v.erase(std::remove_if(v.begin(), v.end(), [id](const auto& e) { return std::get<0>(e) == id; }), v.end());
}

OzkAdBridge::OzkAdBridge() {
    // Caught here so that the bridge object can be built even when the Java side refuses.
    try {
        JavaRuntime::Current().Call(JavaRuntime::Object::AdBridge, "getInstance", {}, true);
    } catch (const JavaException& e) {
        engine::Log::Error(std::string("[OzkAdBridge] getInstance: ") + e.what());
    }
}

bool OzkAdBridge::Call(std::string_view method, std::initializer_list<JavaArg> param) {
    try {
        JavaRuntime::Current().Call(JavaRuntime::Object::AdBridge, method, JavaArgs(param.begin(), param.size()),
                                    false);
        return true;
    } catch (const JavaException& e) {
        engine::Log::Error("[OzkAdBridge] " + std::string(method) + ": " + e.what());
        return false;
    }
}

bool OzkAdBridge::CallReturnBool(std::string_view method, std::initializer_list<JavaArg> param) {
    try {
        JavaValue v = JavaRuntime::Current().Call(JavaRuntime::Object::AdBridge, method,
                                                  JavaArgs(param.begin(), param.size()), false);
        // A result of another type counts as false: an int32_t of 1 does not pass for true.
        return std::holds_alternative<bool>(v) && std::get<bool>(v);
    } catch (const JavaException& e) {
        engine::Log::Error("[OzkAdBridge] " + std::string(method) + ": " + e.what());
        return false;
    }
}

// This is the one test describe makes before it writes arguments out, and it compares the exact
// name. A method with private arguments has to be added here to stay out of the log.
bool AndroidStrellPlayerInstance::HasSecretArguments(std::string_view method) {
    return method == "saveSnapshot";
}

void AndroidStrellPlayerInstance::DebugLog(const std::string& log) {
    QuorvelSdk::Log("[AndroidStrellPlayerInstance] " + log);
}

std::string AndroidStrellPlayerInstance::describe(std::string_view form, std::string_view methodName,
                                                  JavaArgs args) const {
    std::string line = std::string(form) + " methodName:" + std::string(methodName);
    const bool secret = HasSecretArguments(methodName);
    for (size_t i = 0; i < args.size(); ++i) {
        std::string text;
        AppendJavaText(text, args[i]);
        // A single argument is labelled " param:", several are " param1:", " param2:" and so on.
        // For a secret method only the length of each text is written, such as "<12 bytes left
        // out>".
        line += (args.size() == 1 ? std::string(" param:") : " param" + std::to_string(i + 1) + ":") +
                (secret ? "<" + std::to_string(text.size()) + " bytes left out>" : text);
    }
    return line;
}

void AndroidStrellPlayerInstance::Call(std::string_view methodName, JavaArgs args) {
    // The line is built only in log mode, so an ordinary call does not pay for the text. It is
    // written before the call, so a call that throws is logged as well.
    if (QuorvelSdk::LOG_MODE) DebugLog(describe("Call", methodName, args));
    JavaRuntime::Current().Call(JavaRuntime::Object::Activity, methodName, args, false);
}

JavaValue AndroidStrellPlayerInstance::CallReturn(std::string_view methodName, JavaArgs args) {
    if (QuorvelSdk::LOG_MODE) DebugLog(describe("CallReturn", methodName, args));
    return JavaRuntime::Current().Call(JavaRuntime::Object::Activity, methodName, args, false);
}

void AndroidStrellPlayerInstance::CallStatic(std::string_view methodName, JavaArgs args) {
    if (QuorvelSdk::LOG_MODE) DebugLog(describe("CallStatic", methodName, args));
    JavaRuntime::Current().Call(JavaRuntime::Object::Activity, methodName, args, true);
}

// Early in every frame: the stand-in's clock moves on, then the messages of earlier frames are delivered.
namespace {
class JavaMessageSystem : public engine::EngineSystem {
public:
    void EarlyUpdate() override {
        if (DesktopServicesLibrary::HasInstance())
            DesktopServicesLibrary::Instance().Tick(engine::Time::unscaledDeltaTime());
        JavaMessages::DeliverDue();
    }
};
} // namespace
ENGINE_REGISTER_SYSTEM(JavaMessageSystem, 160);

} // namespace Quorvel
