/*
 * Registers the component; its two event relays are inline in the header.
 */
#include "world/TrackObject.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(TrackObject);
