#include "foundation/Shaders.h"

const Shaders& Shaders::Instance() {
    static const Shaders table;
    return table;
}
