/*
 * Plays sounds and music by name through child audio sources. Awake merges the catalogues into the
 * entry lists, makes the sources and fills the look-up table that later plays depend on. A sound
 * restarts its own source under a stop timer, or sounds at a position through a pooled copy. Music
 * has one current source, whose full level is kept in currentMusicMaxVolume while routines move
 * its volume. The ducking, switching and fade-in routines share isFading: a fade asked for while
 * one runs becomes an immediate play.
 */
#include "foundation/AudioPlayer.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/audio/AudioClipLibrary.h"
#include "foundation/AudioSoundRecycle.h"
#include "foundation/ClipCache.h"
#include "foundation/IngameLoop.h"
#include "foundation/Settings.h"
#include "foundation/SoundManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>

ENGINE_REGISTER_COMPONENT(AudioPlayer);

using engine::AudioSource;
using engine::Ref;

namespace {

engine::Ref<AudioPlayer>& registered() {
    static engine::Ref<AudioPlayer> r;
    return r;
}

// How far a fade moves in this frame; a fade of no length is over at once.
float fadeStep(float seconds) {
    // With frames of 0.02 s and a fade of 0.5 s each step is 0.04, so the fade takes about 25
    // frames. A zero or negative length gives 1, which also avoids the division by zero.
    return seconds > 0 ? engine::Time::deltaTime() / seconds : 1.0f;
}

float clipLength(const AudioSource* s) {
    // A missing source or clip counts as length 0, so timers based on it end at once.
    return s && s->clip() ? s->clip()->length() : 0.0f;
}

// Places a new child at the world origin without rotation.
engine::GameObject* createChild(const std::string& name, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetPosition(engine::Vector3::zero());
    go->transform()->SetRotation(engine::Quaternion::identity());
    return go;
}

} // namespace

// The given name wins over the clip's own. Warmup names the child object with it, and the look-ups
// compare against that object name.
std::string AudioPlayer::AudioClipInfo::name() const {
    if (!clipName.empty()) return clipName;
    return Clip ? Clip->name() : std::string();
}

void AudioPlayer::AudioClipInfo::describe(engine::Fields& f) {
    f("Clip", Clip)("clipName", clipName)("minPitch", minPitch)("maxPitch", maxPitch)("minVolume", minVolume);
    f("maxVolume", maxVolume)("playOnAwake", playOnAwake)("loop", loop)("Rollof", Rollof);
}

AudioPlayer* AudioPlayer::Instance() {
    // Null until a player has run Awake.
    return registered().get();
}

void AudioPlayer::describe(engine::Fields& f) {
    f("musics", musics)("sounds", sounds)("soundCatalogue", soundCatalogue)("musicCatalogue", musicCatalogue);
}

float AudioPlayer::Smooth(float x) {
    // Clamping keeps a fade position past 1 from bending the curve back: 0.25 gives 0.15625, 0.5
    // gives 0.5, and anything from 1 up gives 1.
    x = std::clamp(x, 0.0f, 1.0f);
    return 3 * x * x - 2 * x * x * x;
}

// ---------------------------------------------------------------------------------------------------- set-up

namespace {
// A range written as a number or as [min, max].
void readRange(const nlohmann::json& recipe, const char* key, float& lo, float& hi) {
    // A number such as 0.4 sets both ends to 0.4, and [0.5, 0.7] sets them apart. A missing key or
    // another shape leaves the caller's defaults.
    if (!recipe.contains(key)) return;
    const nlohmann::json& v = recipe[key];
    if (v.is_number()) {
        lo = hi = v.get<float>();
    } else if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        lo = v[0].get<float>();
        hi = v[1].get<float>();
    }
}
} // namespace

void AudioPlayer::appendCatalogue(const std::string& path, std::vector<AudioClipInfo>& into) {
    if (path.empty()) return;
    std::optional<nlohmann::json> j = engine::Resources::LoadJson(path);
    // A catalogue that cannot be loaded adds nothing, and the entries already in the list stay.
    if (!j) return;
    // Accepts a bare array or an object with a "clips" array. The pointer refers into j, which has
    // to live until the loop is done.
    const nlohmann::json* list = j->is_object() && j->contains("clips") ? &(*j)["clips"] : &*j;
    if (!list->is_array()) {
        engine::Log::Error("AudioPlayer: the catalogue " + path + " holds no list of clips", gameObject());
        return;
    }
    // Clips not known yet are made now (or read from the cache).
    ClipCache::LoadCatalogue(path);
    for (const auto& recipe : *list) {
        if (!recipe.is_object() || !recipe.contains("name") || !recipe["name"].is_string()) continue;
        const std::string name = recipe["name"].get<std::string>();
        // An entry already in the list wins over a catalogue entry of the same name, and so does
        // the first of two equal names within the catalogue.
        if (std::any_of(into.begin(), into.end(), [&](const AudioClipInfo& e) { return e.name() == name; })) continue;
        AudioClipInfo info;
        // Looked up after LoadCatalogue has run, so that clips it has just made can be found.
        info.Clip = engine::AudioClipLibrary::Find(name);
        info.clipName = name;
        // Catalogue entries start at a plain 1 for volume and pitch; readRange changes them only
        // where the recipe says so.
        info.minVolume = info.maxVolume = 1;
        info.minPitch = info.maxPitch = 1;
        readRange(recipe, "volume", info.minVolume, info.maxVolume);
        readRange(recipe, "pitch", info.minPitch, info.maxPitch);
        // Without a boolean "loop" the entry loops exactly when it has a "music" key, whatever
        // value that key holds.
        info.loop = recipe.contains("loop") && recipe["loop"].is_boolean() ? recipe["loop"].get<bool>()
                                                                           : recipe.contains("music");
        into.push_back(std::move(info));
    }
}

engine::Transform* AudioPlayer::childOrNew(const char* name) {
    if (engine::Transform* t = transform()->Find(name)) return t;
    return createChild(name, transform())->transform();
}

AudioSource* AudioPlayer::Warmup(const AudioClipInfo& info, engine::Transform* parent) {
    // An entry without a clip gets no child object; callers store the null to keep their lists
    // aligned.
    if (!info.Clip) return nullptr;
    engine::GameObject* go = createChild(info.name(), parent);
    auto* s = go->AddComponent<AudioSource>();
    s->SetClip(info.Clip);
    // Volume and pitch are drawn once, here, so later plays of this source repeat the same values
    // instead of varying.
    s->volume = engine::Random::Range(info.minVolume, info.maxVolume);
    s->pitch = engine::Random::Range(info.minPitch, info.maxPitch);
    s->loop = info.loop;
    s->playOnAwake = info.playOnAwake;
    s->rolloffMode = info.Rollof;
    return s;
}

void AudioPlayer::Awake() {
    // The text-pointer overload of PlaySound borrows this storage, so names of up to 64 characters
    // need no allocation there.
    nameScratch_.reserve(64);
    // The catalogues come first because the sources below are made from the completed lists.
    appendCatalogue(soundCatalogue, sounds);
    appendCatalogue(musicCatalogue, musics);

    // An existing "Sound" child means the sources are already set up, so soundSrcs is left as it
    // is. Music is treated the same way.
    if (!transform()->Find("Sound")) {
        engine::Transform* parent = childOrNew("Sound");
        soundSrcs.clear();
        soundSrcs.reserve(sounds.size());
        // One element is added per entry, null included, so soundSrcs[i] belongs to sounds[i]; the
        // table built further down relies on that.
        for (const AudioClipInfo& info : sounds)
            soundSrcs.emplace_back(Warmup(info, parent));
    }
    if (!transform()->Find("Music")) {
        engine::Transform* parent = childOrNew("Music");
        musicSrcs.clear();
        musicSrcs.reserve(musics.size());
        for (const AudioClipInfo& info : musics)
            musicSrcs.emplace_back(Warmup(info, parent));
    }
    childOrNew("Recycle");
    audioSoundRecycles.clear();
    currentMusicAudioSource.reset();
    currentMusic.clear();
    // The first player to get here becomes the shared instance, and a later one does not replace
    // it while it is still referenced.
    if (!registered()) registered() = this;

    m_SoundDict.clear();
    for (size_t i = 0; i < soundSrcs.size(); ++i) {
        AudioSource* s = soundSrcs[i].get();
        if (!s || !s->clip()) continue;
        // The entry's clipName is preferred, and the index check covers lists of different
        // lengths, as when the sources were not made from the entries. If two sources share a key,
        // the later one is kept.
        std::string key = i < sounds.size() && !sounds[i].clipName.empty() ? sounds[i].clipName : s->clip()->name();
        m_SoundDict[key] = s;
    }
    m_RecycleDict.clear();
    for (auto& pool : audioSoundRecycles)
        if (pool && pool->origGo) m_RecycleDict[pool->origGo->name()] = pool;
    isFading = false;

    // Runs after the table is filled, since the pool's template is found by sound name. A name
    // without a source makes no pool.
    WarmUp("fenwa_Kq_coin");
    WarmUp("fenwa_Kq_run_dodge");
}

// ---------------------------------------------------------------------------------------------------- look-ups

AudioSource* AudioPlayer::GetAudioSource(const std::string& name) {
    return GetAudioSource(name, soundSrcs);
}

AudioSource* AudioPlayer::GetAudioSource(const std::string& soundName, const std::vector<Ref<AudioSource>>& sources) {
    // The table covers the sounds only, so it is used just when the caller passes that very list;
    // music goes straight to the search by object name.
    if (&sources == &soundSrcs) {
        auto it = m_SoundDict.find(soundName);
        if (it != m_SoundDict.end() && it->second) return it->second.get();
    }
    for (const auto& s : sources)
        if (s && s->gameObject()->name() == soundName) return s.get();
    return nullptr;
}

AudioSource* AudioPlayer::GetMusicSource(const std::string& name) {
    return GetAudioSource(name, musicSrcs);
}

// ---------------------------------------------------------------------------------------------------- sounds

void AudioPlayer::startWithTimer(AudioSource* source) {
    source->SetTime(0);
    source->Play();
    // A looping source gets no timer and plays until something stops it.
    if (!source->loop) StartRoutine(StopTimer(source, clipLength(source)));
}

engine::Routine AudioPlayer::StopTimer(Ref<AudioSource> source, float length) {
    // Each play has its own timer: a restart does not cancel the earlier one.
    float t = 0;
    // For a length of 0.05 and frames of 0.02 the sum reaches 0.06 after three frames, and then
    // the source is stopped. A length of 0 stops it without waiting.
    while (t < length) {
        t += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // The source can be gone after the waits, so the reference is tested again.
    if (source) source->Stop();
}

void AudioPlayer::PlaySound(const std::string& name, bool restart) {
    // Raised before the switch is read, so listeners hear of every request by name even when
    // sounds are turned off or the name is unknown.
    OnSoundPlayed.Raise(name);
    if (!Settings::optionSound()) return;
    PlaySound(GetAudioSource(name), restart);
}

void AudioPlayer::PlaySound(const char* name, bool restart) {
    // Taken for the call: a sound played from a listener of this one gets a text of its own.
    std::string kept = std::move(nameScratch_);
    // A null pointer is treated as an empty name.
    kept.assign(name ? name : "");
    PlaySound(kept, restart);
    // Gives the storage back for the next call, replacing whatever a nested call left there.
    nameScratch_ = std::move(kept);
}

void AudioPlayer::PlaySound(AudioSource* audioSource, bool restart) {
    if (!audioSource) return;
    // Without restart, a source that is still playing is left alone and gets no second timer.
    if (restart || !audioSource->isPlaying()) startWithTimer(audioSource);
}

void AudioPlayer::PlaySound(const std::string& name, float delay, bool restart) {
    OnSoundPlayed.Raise(name);
    // The switch is read when the request is made, not when the delay ends.
    if (!Settings::optionSound()) return;
    PlaySoundDelay(GetAudioSource(name), delay, restart);
}

void AudioPlayer::PlaySoundDelay(AudioSource* audioSource, float delay, bool restart) {
    if (!audioSource) return;
    StartRoutine(DelayedPlay(audioSource, delay, restart));
}

engine::Routine AudioPlayer::DelayedPlay(Ref<AudioSource> source, float delay, bool restart) {
    co_await engine::WaitForSeconds(delay);
    if (source) PlaySound(source.get(), restart);
}

void AudioPlayer::PlaySound(const std::string& name, float fadeDownTime, float pauseTime, float fadeupTime) {
    OnSoundPlayed.Raise(name);
    if (!Settings::optionSound()) return;
    PlaySoundFade(GetAudioSource(name), fadeDownTime, pauseTime, fadeupTime);
}

void AudioPlayer::PlaySoundFade(AudioSource* audioSource, float fadeDownTime, float pauseTime, float fadeupTime) {
    // Only one routine may drive the music volume. During a fade the sound plays at once and the
    // music gets no further dip.
    if (isFading) {
        PlaySound(audioSource, true);
        return;
    }
    StartRoutine(Ducking(audioSource, fadeDownTime, pauseTime, fadeupTime));
}

engine::Routine AudioPlayer::Ducking(Ref<AudioSource> source, float fadeDownTime, float pauseTime, float fadeupTime) {
    if (!source) co_return;
    source->SetTime(0);
    source->Play();
    // With no music there is nothing to dip. The sound has already started, and isFading stays
    // false.
    if (!currentMusicAudioSource) co_return;
    // A music switch during the dip goes on under it: the current source is read every frame.
    const float s = currentMusicAudioSource->volume;
    float f = 0;
    isFading = true;
    while (f < 1) {
        // Starting from 0.6, the volume is 0.3 when f reaches 0.5.
        if (AudioSource* m = currentMusicAudioSource.get()) m->volume = s * (1 - Smooth(f));
        f += fadeStep(fadeDownTime);
        co_await engine::NextFrame{};
    }
    // The loop writes the volume before stepping f, so its last write can lie above zero; this one
    // makes the pause silent.
    if (AudioSource* m = currentMusicAudioSource.get()) m->volume = 0;
    co_await engine::WaitForSeconds(pauseTime);
    f = 0;
    for (;;) {
        f += fadeStep(fadeupTime);
        // Here f steps first and the last frame writes s itself, so the music returns to exactly
        // its earlier level.
        if (AudioSource* m = currentMusicAudioSource.get()) m->volume = f >= 1 ? s : s * Smooth(f);
        if (f >= 1) break;
        co_await engine::NextFrame{};
    }
    isFading = false;
}

void AudioPlayer::PlaySound(const std::string& name, engine::Vector3 position) {
    OnSoundPlayed.Raise(name);
    if (!Settings::optionSound()) return;
    PlaySoundASR(GetAudioSource(name), position);
}

void AudioPlayer::PlaySoundASR(AudioSource* audioSource, engine::Vector3 position) {
    if (!audioSource) return;
    // The pitch of 1 is not used: ownPitch is true, so the copy takes the source's pitch.
    StartRoutine(Positional(audioSource, 0, true, 1, position));
}

void AudioPlayer::PlaySound(const std::string& name, float pitch, engine::Vector3 position) {
    OnSoundPlayed.Raise(name);
    if (!Settings::optionSound()) return;
    PlaySoundASR(GetAudioSource(name), pitch, position);
}

void AudioPlayer::PlaySoundASR(AudioSource* audioSource, float pitch, engine::Vector3 position) {
    if (!audioSource) return;
    StartRoutine(Positional(audioSource, 0, false, pitch, position));
}

void AudioPlayer::PlaySound(const std::string& name, float delay, float pitch, engine::Vector3 position) {
    OnSoundPlayed.Raise(name);
    if (!Settings::optionSound()) return;
    PlaySoundASRDelay(GetAudioSource(name), delay, pitch, position);
}

void AudioPlayer::PlaySoundASRDelay(AudioSource* audioSource, float delay, float pitch, engine::Vector3 position) {
    if (!audioSource) return;
    StartRoutine(Positional(audioSource, delay, false, pitch, position));
}

engine::Routine AudioPlayer::Positional(Ref<AudioSource> source, float delay, bool ownPitch, float pitch,
                                        engine::Vector3 position) {
    // The source only serves as a template: a pooled copy is placed and heard, so one sound can
    // play at several positions at once.
    if (!source) co_return;
    if (delay > 0) {
        co_await engine::WaitForSeconds(delay);
        // The source may have been destroyed during the delay, and its object is needed to find
        // the pool.
        if (!source) co_return;
    }
    Ref<AudioSoundRecycle> pool = GetOrNewAudioSourceRecycle(source.get());
    if (!pool) co_return;
    AudioRecycleItem* item = pool->Retain();
    if (!item) co_return; // every copy is sounding: the play is dropped
    if (AudioSource* copy = item->audio.get()) {
        copy->transform()->SetPosition(position);
        copy->pitch = ownPitch ? source->pitch : pitch;
    }
    // The clip's length whatever the pitch: a lowered copy is cut before its end.
    co_await engine::WaitForSeconds(clipLength(source.get()));
    // The item is a plain pointer held across the wait, so it is touched only if its pool still
    // exists.
    if (pool) item->Release();
}

void AudioPlayer::StopSound(const std::string& name) {
    StopSound(GetAudioSource(name));
}

void AudioPlayer::StopSound(AudioSource* audioSource) {
    if (audioSource) audioSource->Stop();
}

void AudioPlayer::StopSoundDelay(AudioSource* audioSource, float delay) {
    // Shares the play timer, so the sound is stopped after the delay even if it was restarted in
    // the meantime.
    if (audioSource) StartRoutine(StopTimer(audioSource, delay));
}

void AudioPlayer::PauseSound(const std::string& name) {
    PauseSound(GetAudioSource(name));
}

void AudioPlayer::PauseSound(AudioSource* audioSource) {
    if (audioSource) audioSource->Pause();
}

bool AudioPlayer::IsPlaying(const std::string& name) {
    return IsPlaying(GetAudioSource(name));
}

bool AudioPlayer::IsPlaying(AudioSource* audioSource) {
    return audioSource && audioSource->isPlaying();
}

void AudioPlayer::Loop(const std::string& name) {
    if (AudioSource* s = GetAudioSource(name)) s->loop = true;
}

// ---------------------------------------------------------------------------------------------------- pools

AudioSoundRecycle* AudioPlayer::GetAudioSourceRecycle(const std::string& name) {
    auto it = m_RecycleDict.find(name);
    // An entry whose pool is gone falls through to the search, and the caller may then make a new
    // pool.
    if (it != m_RecycleDict.end() && it->second) return it->second.get();
    for (auto& pool : audioSoundRecycles)
        if (pool && pool->origGo && pool->origGo->name() == name) return pool.get();
    return nullptr;
}

AudioSoundRecycle* AudioPlayer::AddAudioSourceRecycle(AudioSource* audioSource) {
    if (!audioSource) return nullptr;
    const std::string& name = audioSource->gameObject()->name();
    engine::GameObject* go = engine::GameObject::Create(name + "_recycle", childOrNew("Recycle"));
    go->transform()->SetPosition(engine::Vector3::zero());
    go->transform()->SetLocalRotation(engine::Quaternion::identity());
    auto* pool = go->AddComponent<AudioSoundRecycle>();
    // The source's own object is the template to clone. The pool is stored under that object's
    // name, not under its own "_recycle" name, because look-ups ask for the sound.
    pool->origGo = audioSource->gameObject();
    audioSoundRecycles.emplace_back(pool);
    m_RecycleDict[name] = pool;
    return pool;
}

AudioSoundRecycle* AudioPlayer::AddAudioSourceRecycle(const std::string& name) {
    return AddAudioSourceRecycle(GetAudioSource(name));
}

AudioSoundRecycle* AudioPlayer::GetOrNewAudioSourceRecycle(const std::string& name) {
    if (AudioSoundRecycle* pool = GetAudioSourceRecycle(name)) return pool;
    return AddAudioSourceRecycle(name);
}

AudioSoundRecycle* AudioPlayer::GetOrNewAudioSourceRecycle(AudioSource* audioSource) {
    if (!audioSource) return nullptr;
    if (AudioSoundRecycle* pool = GetAudioSourceRecycle(audioSource->gameObject()->name())) return pool;
    // Made on first use, so a sound never played at a position or warmed up has no pool.
    return AddAudioSourceRecycle(audioSource);
}

void AudioPlayer::WarmUp(const std::string& name) {
    if (AudioSoundRecycle* pool = GetOrNewAudioSourceRecycle(name)) pool->WarmUp();
}

// ---------------------------------------------------------------------------------------------------- music

void AudioPlayer::PlayMusic(const std::string& name, bool restart) {
    OnMusicPlayed.Raise(name);
    PlayMusic(GetMusicSource(name), restart);
}

void AudioPlayer::PlayMusic(AudioSource* music, bool restart) {
    // Asking for the music that is already current changes nothing, even with restart set.
    if (!music || music == currentMusicAudioSource.get()) return;
    music->mute = !Settings::optionMusic();
    if (!music->isPlaying()) {
        if (AudioSource* current = currentMusicAudioSource.get()) {
            current->Stop();
            // Read before the old source is put back to its full level, which it needs for its
            // next play. With the old music at 0.3 of a full 0.6 and a new one at 0.8, the new one
            // starts at 0.3 / 0.6 * 0.8 = 0.4, and 0.8 becomes the full level on record.
            const float v = current->volume;
            const float m = currentMusicMaxVolume;
            current->volume = m;
            currentMusicMaxVolume = music->volume;
            // The new music goes on at the fraction of its full level that the old one had reached; an old one
            // without a full level to compare with hands over at full level.
            music->volume = (m > 0 ? v / m : 1.0f) * music->volume;
        } else {
            // The full level of the first music, so that a later switch can give it back.
            currentMusicMaxVolume = music->volume;
        }
        currentMusicAudioSource = music;
        currentMusic = music->gameObject()->name();
        music->SetTime(0);
        music->Play();
    } else if (restart) {
        if (AudioSource* current = currentMusicAudioSource.get()) {
            current->SetTime(0);
            current->Play();
        }
    }
}

void AudioPlayer::PlayMusic(const std::string& name, float fadeDownTime, float pauseTime, float fadeupTime) {
    OnMusicPlayed.Raise(name);
    PlayMusicFade(GetMusicSource(name), fadeDownTime, pauseTime, fadeupTime);
}

void AudioPlayer::PlayMusicFade(AudioSource* audioSource, float fadeDownTime, float pauseTime, float fadeupTime) {
    if (!audioSource) return;
    // With no current music there is nothing to fade down, so the first fade and the pause are
    // skipped.
    if (!currentMusicAudioSource) {
        PlayMusicFade(audioSource, fadeupTime);
        return;
    }
    // The running fade reads the current source every frame, so it carries on with the music put
    // in place here.
    if (isFading) {
        PlayMusic(audioSource, false);
        return;
    }
    StartRoutine(MusicSwitch(audioSource, fadeDownTime, pauseTime, fadeupTime));
}

engine::Routine AudioPlayer::MusicSwitch(Ref<AudioSource> source, float fadeDownTime, float pauseTime,
                                         float fadeupTime) {
    float f = 0;
    float s = currentMusicAudioSource ? currentMusicAudioSource->volume : 0.0f;
    isFading = true;
    while (f < 1) {
        if (AudioSource* m = currentMusicAudioSource.get()) m->volume = s * (1 - Smooth(f));
        f += fadeStep(fadeDownTime);
        co_await engine::NextFrame{};
    }
    co_await engine::WaitForSeconds(pauseTime);
    // Read again after the waits, because an immediate PlayMusic may have changed the current
    // music during the fade.
    if (AudioSource* old = currentMusicAudioSource.get()) {
        old->volume = 0;
        old->Stop();
        // The stopped source gets its full level back, ready for its next play. This has to come
        // before the new level is read below, since both can be the same source.
        old->volume = currentMusicMaxVolume;
    }
    // If the new source was destroyed meanwhile, the player is left without music. isFading must
    // be cleared on this exit too, or every later fade would be turned into an immediate play.
    if (!source) {
        currentMusicAudioSource.reset();
        currentMusic.clear();
        isFading = false;
        co_return;
    }
    // The full level is taken before the volume drops to zero; the fade up aims for it.
    currentMusicMaxVolume = source->volume;
    source->mute = !Settings::optionMusic();
    source->volume = 0;
    currentMusicAudioSource = source;
    currentMusic = source->gameObject()->name();
    source->SetTime(0);
    source->Play();
    s = currentMusicMaxVolume;
    // The pause is waited a second time here, now with the new music already running at zero
    // volume.
    co_await engine::WaitForSeconds(pauseTime);
    f = 0;
    for (;;) {
        f += fadeStep(fadeupTime);
        if (AudioSource* m = currentMusicAudioSource.get()) m->volume = f >= 1 ? s : s * Smooth(f);
        if (f >= 1) break;
        co_await engine::NextFrame{};
    }
    isFading = false;
}

void AudioPlayer::PlayMusic(const std::string& name, float fadeupTime) {
    OnMusicPlayed.Raise(name);
    PlayMusicFade(GetMusicSource(name), fadeupTime);
}

void AudioPlayer::PlayMusicFade(AudioSource* audioSource, float fadeupTime) {
    if (!audioSource) return;
    // A fade in progress keeps control of the volume, and the new music joins it at the level
    // reached so far.
    if (isFading) {
        PlayMusic(audioSource, false);
        return;
    }
    StartRoutine(MusicFadeIn(audioSource, fadeupTime));
}

engine::Routine AudioPlayer::MusicFadeIn(Ref<AudioSource> source, float fadeupTime) {
    if (!source) co_return;
    float f = 0;
    if (AudioSource* old = currentMusicAudioSource.get()) {
        old->Stop();
        // Restored before the new level is read, so fading in the music that is already current
        // still records its full level and not a half-faded one.
        old->volume = currentMusicMaxVolume;
    }
    currentMusicAudioSource = source;
    currentMusic = source->gameObject()->name();
    source->mute = !Settings::optionMusic();
    currentMusicMaxVolume = source->volume;
    source->volume = 0;
    source->SetTime(0);
    source->Play();
    isFading = true;
    for (;;) {
        f += fadeStep(fadeupTime);
        // This fade is linear: at a full level of 0.8, f = 0.25 gives 0.2. The level is read every
        // frame, so music put in by PlayMusic during the fade rises to its own full level.
        if (AudioSource* m = currentMusicAudioSource.get())
            m->volume = f >= 1 ? currentMusicMaxVolume : currentMusicMaxVolume * std::clamp(f, 0.0f, 1.0f);
        if (f >= 1) break;
        co_await engine::NextFrame{};
    }
    isFading = false;
}

// ---------------------------------------------------------------------------------------------------- switches

void AudioPlayer::UpdateSoundVolume() {
    const bool mute = !Settings::optionSound();
    // Muting leaves the volumes alone, so a source has its old level when sounds are turned on
    // again.
    for (auto& s : soundSrcs)
        if (s) s->mute = mute;
    for (auto& pool : audioSoundRecycles)
        if (pool && pool->origGo)
            if (auto* s = pool->origGo->GetComponent<AudioSource>()) s->mute = mute;
}

void AudioPlayer::UpdateMusicVolume() {
    // Only the current music needs this, because each music start sets the mute from the setting.
    if (AudioSource* m = currentMusicAudioSource.get()) m->mute = !Settings::optionMusic();
    if (SoundManager* manager = SoundManager::Instance())
        if (IngameLoop* loop = manager->ingame.get()) loop->UpdateMusicMute();
}

void AudioPlayer::OnApplicationPause(bool paused) {
    AudioSource* music = currentMusicAudioSource.get();
    if (paused) {
        if (music && music->isPlaying()) {
            // The position is saved before Stop, and the flag notes that this method did the
            // stopping, so music that was already silent is not started on return.
            currentMusicAudioSourceTime = music->time();
            audioPlayPaused = true;
            music->Stop();
        }
    } else if (audioPlayPaused) {
        // Cleared first, so a second resume without a pause between does nothing. Music stopped at
        // 12.5 s goes on from 12.5 s.
        audioPlayPaused = false;
        if (music) {
            music->SetTime(currentMusicAudioSourceTime);
            music->Play();
        }
    }
}
