/*
 * Deactivates its own object on waking, and describes child under the key "child".
 */
#include "foundation/Version.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(Version);

void Version::Awake() {
    gameObject()->SetActive(false);
}

void Version::describe(engine::Fields& f) {
    f("child", child);
}
