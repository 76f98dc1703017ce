/*
 * Lists the city's designer fields under the string keys the engine's field visitor sees; the
 * class has no other behaviour here.
 */
#include "world/City.h"

#include "engine/Fields.h"
#include "engine/Registry.h"

ENGINE_REGISTER_DATA(City);

void City::describe(engine::Fields& f) {
    f("cityName", cityName)("sceneName", sceneName)("distort", distort)("subScenes", subScenes);
    f("minLength", minLength)("minIntervalLength", minIntervalLength)("maxIntervalLength", maxIntervalLength);
    f("allowSnow", allowSnow)("order", order)("lockedTaskSet", lockedTaskSet)("iconName", iconName);
    f("texturePath", texturePath);
}
