/*
 * Waits frame by frame for LoadScene::finished, then makes its one request and disables itself,
 * even if there is no player or music is already playing.
 */
#include "foundation/StartupMusic.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "foundation/AudioPlayer.h"
#include "foundation/LoadScene.h"

ENGINE_REGISTER_COMPONENT(StartupMusic);

void StartupMusic::describe(engine::Fields& f) {
    f("musicName", musicName)("fadeupTime", fadeupTime);
}

void StartupMusic::Update() {
    if (!LoadScene::finished) return;
    AudioPlayer* player = AudioPlayer::Instance();
    if (player && !player->currentMusicAudioSource) player->PlayMusic(musicName, fadeupTime);
    SetEnabled(false);
}
