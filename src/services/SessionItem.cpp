/*
 * Matches the answers of pending calls to their callbacks through a shared map keyed by session
 * number. Create adds an entry, and Invoke or KillSession takes it out, with or without running
 * the callback.
 */
#include "services/SessionItem.h"

namespace Quorvel {

namespace {
int64_t& counter() {
    static int64_t c = 0;
    return c;
}
} // namespace

std::map<int64_t, std::shared_ptr<SessionItem>>& SessionItem::SessionsMap() {
    static std::map<int64_t, std::shared_ptr<SessionItem>> m;
    return m;
}

std::shared_ptr<SessionItem> SessionItem::Create(std::string methodName, KVValue sendData, Callback callback) {
    auto item = std::make_shared<SessionItem>();
    item->SessionId = ++counter();
    item->MethodName = std::move(methodName);
    item->_sendData = std::move(sendData);
    item->_onExecute = std::move(callback);
    if (item->_onExecute) SessionsMap()[item->SessionId] = item;
    return item;
}

void SessionItem::Invoke(int64_t session, const std::string& json) {
    auto it = SessionsMap().find(session);
    if (it == SessionsMap().end()) return;
    // The entry is erased and the callback moved out before it runs, so it may start new sessions,
    // and a second answer for this number finds nothing.
    std::shared_ptr<SessionItem> item = it->second;
    SessionsMap().erase(it);
    Callback c = std::move(item->_onExecute);
    item->Dispose();
    if (c) c(json);
}

void SessionItem::KillSession(int64_t session) {
    auto it = SessionsMap().find(session);
    if (it == SessionsMap().end()) return;
    it->second->Dispose();
    SessionsMap().erase(it);
}

void SessionItem::Dispose() {
    _sendData = KVValue();
    _onExecute = nullptr;
}

void SessionItem::ResetForTests() {
    // The counter is kept, so old numbers are not reused.
    SessionsMap().clear();
}

} // namespace Quorvel
