// The engine tests' loopback server, shared with these tests.
#include "engine/web/LoopbackHttpServer.cpp"
