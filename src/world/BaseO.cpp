/*
 * Passes the activate and deactivate events of the TrackObject beside it to the virtual handlers;
 * without a TrackObject it logs an error and hooks nothing.
 */
#include "world/BaseO.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "world/TrackObject.h"

void BaseO::Awake() {
    auto* trackObject = GetComponent<TrackObject>();
    if (!trackObject) {
        engine::Log::Error("A track behaviour needs a TrackObject on its object.", gameObject());
        return;
    }
    trackObjectHooks_ += trackObject->OnActivate.Subscribe([this] { OnActivate(); });
    trackObjectHooks_ += trackObject->OnDeactivate.Subscribe([this] { OnDeactivate(); });
}
