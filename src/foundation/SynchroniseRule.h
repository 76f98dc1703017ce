#pragma once
// Throttles requests to a server: one request per interval of real time until a first value has arrived.

class SynchroniseRule {
public:
    explicit SynchroniseRule(float interval) : _interval(interval) {}

    // Whether a request may be sent now.
    bool Check() const;
    void Request();
    void Respond() { _waitingForRespond = false; }
    void Reset();

    bool hasGotInitValue() const { return _hasGotInitValue; }
    void SetHasGotInitValue(bool v) { _hasGotInitValue = v; }

    bool _waitingForRespond = false;
    float _time = -1.0f;
    float _interval;

private:
    bool _hasGotInitValue = false;
};
