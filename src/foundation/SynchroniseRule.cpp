/*
 * Check allows a request while none is pending, or once the pending one has outlasted its
 * interval; after the initial value has arrived it refuses until Reset.
 */
#include "foundation/SynchroniseRule.h"

#include "engine/Time.h"

bool SynchroniseRule::Check() const {
    if (_hasGotInitValue) return false;
    if (!_waitingForRespond) return true;
    return engine::Time::realtimeSinceStartup() > _time;
}

void SynchroniseRule::Request() {
    _waitingForRespond = true;
    _time = engine::Time::realtimeSinceStartup() + _interval;
}

void SynchroniseRule::Reset() {
    _hasGotInitValue = false;
    _waitingForRespond = false;
    _time = -1.0f;
}
