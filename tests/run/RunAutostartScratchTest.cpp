/*
 * Boots the game, lets an unattended run play for 40 seconds and prints one line of its state
 * after each. It expects nothing of the values; the output is for reading.
 */
#include "RunFixture.h"
#include "engine/Screen.h"
#include "foundation/GlobalInit.h"
#include "foundation/LoadScene.h"
#include "run/RunFixtureScene.h"
#include "run/RunAutostart.h"
#include "world/CoinPool.h"
#include <cstdio>
using namespace runtest;
class Scratch : public RunEnvironment {};
TEST_F(Scratch, Probe) {
    // Drops the one-character catalogue that the base SetUp installed.
    Characters::SetDatabase(nullptr);
    auto eng = std::make_unique<engine::Engine>();
    auto script = std::make_shared<engine::ScriptedInput>();
    eng->GetSystem<engine::InputSystem>()->AddSource(script);
    // Cleared before Boot, so that the loop below waits for this loading and not an earlier one;
    // 2000 frames is its limit.
    LoadScene::finished = false;
    GlobalInit::Boot();
    for (int i = 0; i < 2000 && !LoadScene::finished; ++i) eng->Step();
    RunFixtureScene::BuildPlayable(true);
    Game* g = Game::Instance();
    for (int s = 0; s < 40; ++s) {
        eng->RunSeconds(1);
        Character* c = Character::Instance();
        auto p = c->transform()->position();
        auto* tc = TrackController::Instance();
        // A dash stands for a missing state or track, and lent=-1 for a missing coin pool, which
        // keeps it apart from a pool with no coins lent.
        std::printf("t=%d menu=%d ingame=%d state=%s dead=%d pos=(%.1f %.1f %.1f) speed=%.1f pieces=%zu track=%s lent=%d grounded=%d\n", s,
                    g->IsInTopMenu.Value(), g->IsInGame.Value(),
                    g->CharacterState() ? g->CharacterState()->gameObject()->name().c_str() : "-", g->isDead, p.x, p.y, p.z,
                    g->currentSpeed, tc->activeTrackPieces.size(), tc->currentTrack ? tc->currentTrack->cityName.c_str() : "-",
                    CoinPool::Instance() ? CoinPool::Instance()->coinsLent : -1, c->characterController && c->characterController->isGrounded());
    }
}
