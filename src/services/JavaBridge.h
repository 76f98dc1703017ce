#pragma once
// The seam to the phone's services library: calls go out to Java objects (the advert bridge, the current
// activity) and results come back as text messages to a named receiver, on the main thread, in a later frame.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Quorvel {

using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, std::string>;
// An argument as a call passes it: text is borrowed for the length of the call.
using JavaArg = std::variant<std::monostate, bool, int32_t, int64_t, std::string_view>;
using JavaArgs = std::span<const JavaArg>;
std::string JavaValueText(const JavaValue& v);
// The same text form, appended to out.
void AppendJavaText(std::string& out, const JavaArg& v);

// An error raised by the Java side of a call.
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The Java side as the bridge reaches it. The installed runtime is the desktop stand-in of the services library
// unless another one is installed.
class JavaRuntime {
public:
    enum class Object { AdBridge, Activity };
    virtual ~JavaRuntime() = default;
    // Calls an instance (or static) method; throws JavaException for an error of the Java side.
    virtual JavaValue Call(Object target, std::string_view method, JavaArgs args, bool isStatic) = 0;

    static JavaRuntime& Current();
    // Null restores the stand-in.
    static void Install(std::shared_ptr<JavaRuntime> runtime);
};

// Messages from the Java side to a receiver object by name ("(unsdk_callback)"), delivered in posting order on
// the main thread, never inside the call that posted them.
class JavaMessages {
public:
    using Receiver = std::function<void(const std::string& method, const std::string& text)>;
    static void Post(const std::string& objectName, const std::string& method, const std::string& text);
    // Delivers what was posted in earlier frames; an error escaping a receiver is logged and delivery goes on.
    static void DeliverDue();
    static size_t pending();
    static void Clear();
    static int RegisterReceiver(const std::string& objectName, Receiver r);
    static void UnregisterReceiver(int id);
};

// The library's advert bridge object. Java errors are caught and logged: a call then has no effect and a
// flag answers false.
class OzkAdBridge {
public:
    OzkAdBridge();
    // False when the Java side raised an error.
    bool Call(std::string_view method, std::initializer_list<JavaArg> param = {});
    bool CallReturnBool(std::string_view method, std::initializer_list<JavaArg> param = {});
};

// The engine's current activity, on which the library adds its other methods. Java errors reach the caller.
class AndroidStrellPlayerInstance {
public:
    static constexpr const char* ANDROID_JAVE_CLASS_NAME = "org.quorvel.player.StrellPlayerActivity";
    // Methods whose arguments never reach the log (snapshot data, credentials).
    static bool HasSecretArguments(std::string_view method);

    void DebugLog(const std::string& log);
    void Call(std::string_view methodName, JavaArgs args = {});
    JavaValue CallReturn(std::string_view methodName, JavaArgs args = {});
    void CallStatic(std::string_view methodName, JavaArgs args = {});

private:
    std::string describe(std::string_view form, std::string_view methodName, JavaArgs args) const;
};

} // namespace Quorvel
