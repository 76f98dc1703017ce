/*
 * Logs what a handler threw, so Event::Raise can carry on.
 */
#include "engine/Event.h"

namespace engine::detail {
void logHandlerException(const char* what) { Log::Error(std::string("exception in event handler: ") + what); }
} // namespace engine::detail
