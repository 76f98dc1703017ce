/*
 * Shows and hides the stripes in answer to jetpack and menu events. Start subscribes, makes a
 * private material and leaves everything hidden. Activate then fades the main colour from black to
 * the template's tint, while Update jitters the quad as long as its renderer is enabled.
 * Deactivate hides at once, and Reset also ends running fades.
 */
#include "world/SpeedStripes.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "foundation/Shaders.h"
#include "run/Game.h"
#include "ui/myTween.h"
#include "world/Flypack.h"
#include "world/Helmet.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(SpeedStripes);

using engine::Color;

void SpeedStripes::describe(engine::Fields& f) {
    f("_fadeInTime", _fadeInTime)("_renderer", _renderer)("_animator", _animator)("_OriginalMaterial",
                                                                                  _OriginalMaterial);
}

void SpeedStripes::Start() {
    if (Flypack* flypack = Flypack::Instance()) {
        subscriptions_ += flypack->OnStart.Subscribe([this](bool isHeadstart) {
            if (isHeadstart)
                Activate(_fadeInTime);
            else
                Deactivate();
        });
        subscriptions_ += flypack->OnStop.Subscribe([this] { Deactivate(); });
        // An active helmet keeps the stripes on when the turbo head start ends.
        subscriptions_ += flypack->OnDeactivateTurboHeadstart.Subscribe([this] {
            if (!Helmet::Instance().IsActive()) Deactivate();
        });
    }
    if (Game* game = Game::Instance()) subscriptions_ += game->OnStageMenuSequence.Subscribe([this] { Reset(); });
    // The copy keeps the fades from recolouring the template. Without a template a white glow
    // material stands in, so _material can be used below.
    _material = _OriginalMaterial ? std::make_shared<engine::Material>(*_OriginalMaterial)
                                  : engine::Material::Create("Glow", Color::white());
    // Read from the tint property but later written to the main colour, which makes the template's
    // tint the end point of the fade.
    _originalColor = _material->GetColor(Shaders::Instance().TintColor);
    SetMainColor(Color(0, 0, 0, 1));
    if (_renderer) {
        _renderer->SetSharedMaterial(_material);
        _renderer->SetEnabled(false);
    }
    if (_animator) _animator->SetActive(false);
}

void SpeedStripes::OnDestroy() {
    subscriptions_.Clear();
}

void SpeedStripes::SetMainColor(Color c) {
    if (_material) _material->SetColor(Shaders::Instance().MainColor, c);
}

bool SpeedStripes::Visible() const {
    return _renderer && _renderer->enabled();
}

void SpeedStripes::Activate() {
    Activate(_fadeInTime);
}

void SpeedStripes::Activate(float time) {
    if (_renderer) _renderer->SetEnabled(true);
    if (_animator) _animator->SetActive(true);
    const Color black(0, 0, 0, 1);
    const Color target = _originalColor;
    engine::Ref<SpeedStripes> self(this);
    // Each channel is blended on its own: a target red of 0.8 gives 0.2 at t = 0.25. The clamp
    // keeps the colour from passing the target, and the check on self ends the work if the
    // component is gone.
    StartRoutine(myTween::ToCallable(time, [self, black, target](float t) {
        if (!self) return;
        const float k = std::clamp(t, 0.0f, 1.0f);
        self->SetMainColor(Color(black.r + (target.r - black.r) * k, black.g + (target.g - black.g) * k,
                                 black.b + (target.b - black.b) * k, black.a + (target.a - black.a) * k));
    }));
}

void SpeedStripes::Deactivate() {
    SetMainColor(Color(0, 0, 0, 1));
    if (_renderer) _renderer->SetEnabled(false);
    if (_animator) _animator->SetActive(false);
}

void SpeedStripes::Reset() {
    // Fades stop first, so none can write a colour after Deactivate has set black.
    StopAllRoutines();
    Deactivate();
}

void SpeedStripes::Update() {
    // The stripes' own animation: a quick jitter of the rays while they show.
    if (!Visible()) return;
    flickerTime_ += engine::Time::deltaTime();
    if (flickerTime_ < 0.05f) return;
    // Set to zero instead of reduced by 0.05, so a long frame causes one jitter and no burst of
    // catch-up steps.
    flickerTime_ = 0;
    engine::Transform* t = _renderer->transform();
    // Rotation and scale are set outright, not added to the last values, so the jitter never
    // drifts. The quad's local scale is therefore always close to 1 once it has flickered.
    t->SetLocalRotation(engine::Quaternion::Euler(0, 0, engine::Random::Range(-6.0f, 6.0f)));
    const float s = engine::Random::Range(0.97f, 1.05f);
    t->SetLocalScale({s, s, 1});
}
