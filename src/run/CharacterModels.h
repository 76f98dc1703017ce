#pragma once
// The procedural models of the run: the runners' rig with its looks and outfits, the guard, his dog, the boards
// and the raft. There are no art files; every model is built from shaped parts when its object wakes up.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "world/Helmets.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Material;
class Mesh;
class Transform;
} // namespace engine

// The humanoid skeleton every runner and the guard share, so that one set of clips drives them all.
class CharacterRig {
public:
    enum Bone : uint8_t {
        Pelvis,
        Spine,
        Chest,
        Neck,
        Head,
        LUpperArm,
        LForearm,
        LHand,
        RUpperArm,
        RForearm,
        RHand,
        LThigh,
        LCalf,
        LFoot,
        RThigh,
        RCalf,
        RFoot,
        BoneCount
    };
    // World units per model metre: a runner stands about 11 units tall beside lanes 20 apart.
    static constexpr float Scale = 6.0f;

    static const char* Name(int bone);
    static int Parent(int bone);
    // Rest position relative to the parent (the model root for the pelvis), in world units.
    static engine::Vector3 RestPosition(int bone);
    // Path below the model root ("Bip001 Pelvis/Bip001 Spine"), as clips address it.
    static const std::string& Path(int bone);
    // The bone on the other side (itself for the spine chain).
    static int Mirror(int bone);

    // Bones the rest of the game looks up by name.
    static constexpr const char* HelmetBone = "BoneHelmet";
    static constexpr const char* RaftBone = "BoneRaft";
    static constexpr const char* FlypackBone = "BoneFlypack";
    static constexpr const char* FlypackCloud = "FlypackCloud";
};

// How a runner looks: colours, clothes, hair, headwear and build. One per character and outfit.
struct CharacterLook {
    enum class Top { Hoodie, Jacket, TShirt, Vest, Puffer, Tracksuit, Overalls, Uniform, Spacesuit };
    enum class Legs { Long, Shorts, Skirt };
    enum class Hair { None, Short, Spiky, Ponytail, Bun, Long, Afro, Bob, Buzz, Curly, Mohawk };
    enum class Headwear { None, Cap, BackwardsCap, Beanie, Headphones, Bandana, PeakedCap, Helmet };

    engine::Color skin, hair, top, topTrim, inner, pants, shoes, soles, shoeAccent, headwear, headwearTrim, accessory;
    Top topStyle = Top::Hoodie;
    Legs legStyle = Legs::Long;
    Hair hairStyle = Hair::Short;
    Headwear headwearStyle = Headwear::None;
    bool backpack = false, glasses = false, scarf = false, tail = false, muzzle = false, bigEars = false,
         moustache = false, belly = false, socks = false, boots = false;
    // Width of the body and limbs; 1 for a slim runner.
    float bulk = 1;
    // Uniform size of the whole model (the root's scale).
    float height = 1;

    bool operator==(const CharacterLook&) const = default;
};

// The looks of the catalogue's characters and of the guard, by look name and outfit index.
class CharacterLooks {
public:
    // The look of an outfit (0 the base look); an unknown outfit gives the base look, an unknown name the default
    // runner's.
    static CharacterLook Get(std::string_view lookName, int themeIndex = 0);
    static bool Has(std::string_view lookName);
    // Number of outfits a look has, the base look included.
    static int OutfitCount(std::string_view lookName);
    // Every runner look, in catalogue order (the guard is not among them).
    static const std::vector<std::string>& RunnerLooks();
};

// Builds a runner (or the guard) when its object wakes up: the bone tree, one skinned body mesh, the eyelids,
// shadows, super shoes, coin magnet, jetpack, board and raft roots; fills the CharacterModel and the animator on
// the same object. An object that already carries the rig (a copy) is only rebound.
class CharacterRigBuilder : public engine::Behaviour {
public:
    std::string look = "WoodMan";
    // -1: the profile's outfit when this look is the selected character, else the base look.
    int theme = -1;
    // Which clip set the animator gets: "runner" or "guard".
    std::string clipSet = "runner";

    // The outfit index used for the last build.
    int builtTheme() const { return builtTheme_; }

    void describe(engine::Fields& f) override;
    void Awake() override;

    // Builds the rig under root now (tools, tests); returns the body renderer's object. Without powerUps (the
    // guard) there are no super shoes, magnet or jetpack.
    static engine::GameObject* Build(engine::GameObject* root, const CharacterLook& look, bool powerUps = true);

private:
    int builtTheme_ = 0;
};

// Builds the guard's dog: a small quadruped rig with its own clips, named after the guard's so that the stage
// walker can mirror the guard's calls onto it.
class DogRigBuilder : public engine::Behaviour {
public:
    enum Bone : uint8_t {
        Hips,
        Chest,
        Neck,
        Head,
        Tail,
        FLLeg,
        FLPaw,
        FRLeg,
        FRPaw,
        BLLeg,
        BLPaw,
        BRLeg,
        BRPaw,
        BoneCount
    };
    static const std::string& Path(int bone);
    // Rest position relative to the parent, in world units.
    static engine::Vector3 RestPosition(int bone);

    engine::Color fur = engine::Color(0.55f, 0.36f, 0.2f, 1);
    engine::Color patch = engine::Color(0.95f, 0.9f, 0.82f, 1);
    void describe(engine::Fields& f) override;
    void Awake() override;
};

// Builds a board's mesh on the object's "Deck" child (made when missing) in the colours and shape of its design.
class BoardModelBuilder : public engine::Behaviour {
public:
    Helmets::HelmType design = Helmets::HelmType::normal;
    void describe(engine::Fields& f) override;
    void Awake() override;

    static std::shared_ptr<engine::Mesh> BuildMesh(Helmets::HelmType design);
    // BuildMesh's deck for a design, made once.
    static std::shared_ptr<engine::Mesh> DeckMesh(Helmets::HelmType design);
};

// Builds the raft: planks lashed together with a small mast.
class RaftModelBuilder : public engine::Behaviour {
public:
    void describe(engine::Fields& f) override;
    void Awake() override;
    // The planks' mesh, built once and shared: the first ride comes mid-run, so the game builds it at load.
    static const std::shared_ptr<engine::Mesh>& PlankMesh();
};

// Shared render assets of the procedural models.
class ModelMaterials {
public:
    // Lit, white, coloured by the vertex colours of the mesh.
    static std::shared_ptr<engine::Material> VertexLit();
    // A soft dark disc for shadows on the ground.
    static std::shared_ptr<engine::Material> Shadow();
    // Additive glow for flames and boards.
    static std::shared_ptr<engine::Material> Glow();
};
