#include "world/City.h"

#include "engine/Fields.h"
#include "engine/Registry.h"

ENGINE_REGISTER_DATA(City);

void City::describe(engine::Fields& f) {
    f("order", order)("lockedTaskSet", lockedTaskSet);
}
