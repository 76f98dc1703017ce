/*
 * Runs the component registration for MeshFilter, whose members are defined inline.
 */
#include "engine/render/MeshFilter.h"

#include "engine/Registry.h"

namespace engine {
ENGINE_REGISTER_COMPONENT(MeshFilter);
} // namespace engine
