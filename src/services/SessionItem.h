#pragma once
// A numbered registry of pending native calls: the answer of a call finds its callback by the call's number.

#include "services/QuorvelRecords.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Quorvel {

class SessionItem : public std::enable_shared_from_this<SessionItem> {
public:
    using Callback = std::function<void(const std::string&)>;
    // Numbers start at 1 and only grow; an item is registered only when it has a callback.
    static std::shared_ptr<SessionItem> Create(std::string methodName, KVValue sendData, Callback callback);

    int64_t SessionId = 0;
    std::string MethodName;
    const KVValue& SendData() const { return _sendData; }
    const Callback& OnExecute() const { return _onExecute; }
    int64_t GetSession() const { return SessionId; }

    // Calls the registered item's callback once with the answer and forgets it; unknown numbers are ignored.
    static void Invoke(int64_t session, const std::string& json);
    static void KillSession(int64_t session);
    // Clears data and callback; the registration stays.
    void Dispose();

    static std::map<int64_t, std::shared_ptr<SessionItem>>& SessionsMap();
    static void ResetForTests();

private:
    KVValue _sendData;
    Callback _onExecute;
};

} // namespace Quorvel
