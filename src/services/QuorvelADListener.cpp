/*
 * Reports advert outcomes to listeners and supplies the shared handler for each advert kind. Every
 * Invoke method writes its log line before raising the event, so the outcome is on record even if
 * a listener throws.
 */
#include "services/QuorvelADListener.h"

#include "services/QuorvelSdk.h"

namespace Quorvel {

void ADResultHandler::InvokeOnShowSuccess() {
    QuorvelSdk::Log(_handlerName + " OnShowSuccess");
    showSuccess_.Raise();
}
void ADResultHandler::InvokeOnShowFail() {
    QuorvelSdk::Log(_handlerName + " OnShowFail");
    showFail_.Raise();
}
void ADResultHandler::InvokeOnAdClicked() {
    QuorvelSdk::Log(_handlerName + " OnAdClicked");
    clicked_.Raise();
}
void ADResultHandler::InvokeOnAdClosed() {
    QuorvelSdk::Log(_handlerName + " OnAdClosed");
    closed_.Raise();
}

// The static is built on the first call and lives until the program ends, so returned references
// stay valid and every caller shares the same listeners.
ADResultHandler& QuorvelADListener::BannerHandler() {
    static ADResultHandler h("BannerHandler");
    return h;
}
ADResultHandler& QuorvelADListener::VideoHandler() {
    static ADResultHandler h("VideoHandler");
    return h;
}
ADResultHandler& QuorvelADListener::InterHandler() {
    static ADResultHandler h("InterHandler");
    return h;
}
ADResultHandler& QuorvelADListener::BigNativeHandler() {
    static ADResultHandler h("BigNativeHandler");
    return h;
}
ADResultHandler& QuorvelADListener::FloatIconHandler() {
    static ADResultHandler h("FloatIconHandler");
    return h;
}

} // namespace Quorvel
