/*
 * Builds the runner, guard, dog, board and raft models from primitive shapes when their builder
 * components wake. CharacterRigBuilder turns a look into bones, one skinned body and the power-up
 * attachments, then fills the animator and hands the parts to CharacterModel. PartMesh gathers
 * coloured parts, each tied to one bone. The bone tables supply the rest positions for the bone
 * objects, the vertices and the bind poses alike, so the three agree. Meshes and materials are
 * shared through static caches, so changing one changes it for each model that uses it.
 */
#include "run/CharacterModels.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/render/AssetLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "foundation/AnimatorAdapter.h"
#include "foundation/PlayerInfo.h"
#include "run/AvatarAnimations.h"
#include "run/AvatarEyeAnimation.h"
#include "run/CharacterClips.h"
#include "run/CharacterModel.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace engine;

ENGINE_REGISTER_COMPONENT(CharacterRigBuilder);
ENGINE_REGISTER_COMPONENT(DogRigBuilder);
ENGINE_REGISTER_COMPONENT(BoardModelBuilder);
ENGINE_REGISTER_COMPONENT(RaftModelBuilder);

// ---- the skeleton ----

namespace {

// A row of a skeleton table. Its position in the table is the bone's index, so the rows must
// follow the enum of the rig. A parent stands before its children, which lets the builders create
// the bones in one pass; -1 means the model root.
struct BoneInfo {
    const char* name;
    int parent;
    Vector3 rest; // model metres, relative to the parent
};

// Arms hang along -y and legs stand along -y at rest; the clips bend them from there.
const BoneInfo kBones[CharacterRig::BoneCount] = {
    {"Bip001 Pelvis", -1, {0, 0.95f, 0}},
    {"Bip001 Spine", CharacterRig::Pelvis, {0, 0.10f, 0}},
    {"Bip001 Spine1", CharacterRig::Spine, {0, 0.22f, 0}},
    {"Bip001 Neck", CharacterRig::Chest, {0, 0.2f, 0}},
    {"Bip001 Head", CharacterRig::Neck, {0, 0.05f, 0}},
    {"Bip001 L UpperArm", CharacterRig::Chest, {-0.2f, 0.17f, 0}},
    {"Bip001 L Forearm", CharacterRig::LUpperArm, {0, -0.27f, 0}},
    {"Bip001 L Hand", CharacterRig::LForearm, {0, -0.25f, 0}},
    {"Bip001 R UpperArm", CharacterRig::Chest, {0.2f, 0.17f, 0}},
    {"Bip001 R Forearm", CharacterRig::RUpperArm, {0, -0.27f, 0}},
    {"Bip001 R Hand", CharacterRig::RForearm, {0, -0.25f, 0}},
    {"Bip001 L Thigh", CharacterRig::Pelvis, {-0.1f, -0.05f, 0}},
    {"Bip001 L Calf", CharacterRig::LThigh, {0, -0.42f, 0}},
    {"Bip001 L Foot", CharacterRig::LCalf, {0, -0.40f, 0}},
    {"Bip001 R Thigh", CharacterRig::Pelvis, {0.1f, -0.05f, 0}},
    {"Bip001 R Calf", CharacterRig::RThigh, {0, -0.42f, 0}},
    {"Bip001 R Foot", CharacterRig::RCalf, {0, -0.40f, 0}},
};

// Turns model metres into the game's units. Tables and part sizes stay in metres and are
// multiplied by this once, where they are used.
constexpr float k = CharacterRig::Scale;

// Adds up the offsets from the bone to the root. This works because the rest pose has no
// rotations. For the head the heights are 0.05 + 0.2 + 0.22 + 0.10 + 0.95 = 1.52 metres, times k.
Vector3 restToRoot(int bone) {
    Vector3 p;
    for (int b = bone; b >= 0; b = kBones[b].parent)
        p = p + kBones[b].rest * k;
    return p;
}

// A factor below 1 darkens. Above 1 it lightens, with each channel held at 1 so that it can't
// overflow; alpha is kept.
Color shade(Color c, float f) {
    return Color(std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a);
}

// Parts gathered into one mesh, each following one bone (rigid skinning) or none (a plain mesh).
class PartMesh {
public:
    // A part in model metres, placed in the space of `bone` by centre, rotation and size factors.
    // Extra size of the parts added next (the head is drawn larger than life, as runners are).
    float partScale = 1;

    void Add(const Mesh& part, int bone, Vector3 centre, Quaternion rot, Vector3 scale, Color color) {
        // The scale is applied to the centre as well as the size, so an enlarged head grows
        // outward from its joint and its parts keep their places relative to each other. With 1.2
        // a centre at 0.12 moves to 0.144 metres.
        const float s = k * partScale;
        const Matrix4x4 m = Matrix4x4::TRS(centre * s, rot, scale * s);
        const Matrix4x4 inv = m.inverse();
        // Must be taken before the vertices are added. If 100 are already there, the part's
        // triangle 0, 1, 2 becomes 100, 101, 102.
        const uint32_t base = static_cast<uint32_t>(v_.size());
        for (size_t i = 0; i < part.vertices.size(); ++i) {
            v_.push_back(m.MultiplyPoint(part.vertices[i]));
            // A part that comes without normals gets upward ones, so the normal list stays as long
            // as the vertex list.
            Vector3 n = i < part.normals.size() ? part.normals[i] : Vector3::up();
            // Normals go by the inverse transpose so that squashed spheres still shade round.
            Vector3 t(inv.at(0, 0) * n.x + inv.at(1, 0) * n.y + inv.at(2, 0) * n.z,
                      inv.at(0, 1) * n.x + inv.at(1, 1) * n.y + inv.at(2, 1) * n.z,
                      inv.at(0, 2) * n.x + inv.at(1, 2) * n.y + inv.at(2, 2) * n.z);
            n_.push_back(t.normalized());
            c_.push_back(color);
            // Parts of a plain mesh pass -1, which is stored as 0 to fit the byte; Finish doesn't
            // read these indices. A skeleton can have at most 256 bones.
            b_.push_back(static_cast<uint8_t>(bone < 0 ? 0 : bone));
        }
        // Submeshes are joined into one triangle list, so a finished mesh needs a single material.
        for (int s = 0; s < part.subMeshCount(); ++s)
            for (uint32_t t : part.GetTriangles(s))
                t_.push_back(base + t);
    }

    // Unit shapes scaled to size (metres). Round parts get as many segments as their size shows: an eye is a
    // few pixels even in the menu's close view, a head is not.
    void Sphere(int bone, Vector3 c, Vector3 radii, Color col, Quaternion r = Quaternion::identity()) {
        // The detail is chosen by the size as drawn, enlargement included. The white of an eye has
        // 0.03 * 1.2 = 0.036 and gets the small sphere; the head has 0.135 * 1.2 = 0.162 and gets
        // the large one. The unit sphere is 1 across, hence the doubled radii.
        const float radius = std::max({radii.x, radii.y, radii.z}) * partScale;
        Add(*unitSphere(radius >= 0.1f ? 0 : radius >= 0.04f ? 1 : 2), bone, c, r, radii * 2.0f, col);
    }
    void Box(int bone, Vector3 c, Vector3 size, Color col, Quaternion r = Quaternion::identity()) {
        Add(*unitBox(), bone, c, r, size, col);
    }
    void RoundBox(int bone, Vector3 c, Vector3 size, float radius, Color col, Quaternion r = Quaternion::identity()) {
        // The rounding can't exceed half of the shortest side, or opposite corners would run into
        // each other: a box 0.025 deep asked for 0.05 gets 0.0125. The box is made at its real
        // size and not stretched from a unit box, which would distort the corners.
        radius = std::min({radius, size.x * 0.5f, size.y * 0.5f, size.z * 0.5f});
        auto m = Mesh::RoundedBox(size, radius, radius * partScale >= 0.03f ? 2 : 1);
        Add(*m, bone, c, r, Vector3::one(), col);
    }
    // Along y unless rotated.
    void Capsule(int bone, Vector3 c, float radius, float length, Color col, Quaternion r = Quaternion::identity()) {
        // The length is raised to at least two radii, so that there is room for both round ends.
        auto m = Mesh::Capsule(radius, std::max(length, radius * 2.0f), radius * partScale >= 0.05f ? 10 : 8);
        Add(*m, bone, c, r, Vector3::one(), col);
    }
    void Cylinder(int bone, Vector3 c, float radius, float height, Color col, Quaternion r = Quaternion::identity(),
                  int segments = 14) {
        auto m = Mesh::Cylinder(radius, height, segments);
        Add(*m, bone, c, r, Vector3::one(), col);
    }
    void Cone(int bone, Vector3 c, float radius, float height, Color col, Quaternion r = Quaternion::identity()) {
        auto m = Mesh::Cone(radius, height, 10);
        Add(*m, bone, c, r, Vector3::one(), col);
    }
    // A limb segment hanging from the bone along -y.
    void Limb(int bone, float radius, float length, Color col, float from = 0) {
        // The capsule is centred halfway down the segment and made one radius longer. The extra
        // length is shared by both ends, so neighbouring segments overlap and a bent knee or elbow
        // shows no gap. A thigh of 0.42 is centred at -0.21.
        Capsule(bone, {0, -(from + length * 0.5f), 0}, radius, length + radius, col);
    }

    // Skinned: vertices moved from bone space to the model's rest space, with bone indices and bind poses.
    // restToRoot gives each bone's rest position below the model root (the rigs have no rest rotations).
    template <class RestFn> std::shared_ptr<engine::Mesh> Skinned(const std::string& name, int boneCount, RestFn rest) {
        // The vertices from Add are in bone space and already multiplied by k, so rest must return
        // scaled positions too.
        auto m = Finish(name);
        for (size_t i = 0; i < m->vertices.size(); ++i)
            m->vertices[i] = m->vertices[i] + rest(b_[i]);
        m->boneIndices = b_;
        m->bindposes.resize(boneCount);
        // Each bind pose takes away what the loop above added. A head vertex 0.1 above its joint
        // is stored at 1.62 metres (times k); the bind pose brings it back to 0.1, and the bone,
        // resting at 1.52, puts it at 1.62 again. At rest the mesh is therefore undistorted.
        for (int b = 0; b < boneCount; ++b)
            m->bindposes[b] = Matrix4x4::TRS(rest(b) * -1.0f, Quaternion::identity(), Vector3::one());
        // The bounds from Finish were measured in bone space, where the parts all lie around the
        // origin, so they have to be taken again.
        m->RecalculateBounds();
        return m;
    }
    // Copies the gathered data and leaves the builder unchanged. The colours travel with the
    // vertices, which is why models of different looks can share one material.
    std::shared_ptr<engine::Mesh> Finish(const std::string& name) {
        auto m = std::make_shared<engine::Mesh>();
        m->name = name;
        m->vertices = v_;
        m->normals = n_;
        m->colors = c_;
        // No uv: the parts are plain colours, and a mesh without uv draws as one whose uv are all zero.
        m->SetTriangles(t_);
        m->RecalculateBounds();
        return m;
    }
    bool empty() const { return v_.empty(); }

private:
    // 0: large, 1: middle, 2: small.
    static const std::shared_ptr<engine::Mesh>& unitSphere(int size) {
        // Radius 0.5 makes them one unit across, so the scale given to Add is the final size. The
        // index must be 0 to 2.
        static const std::shared_ptr<engine::Mesh> m[3] = {Mesh::Sphere(0.5f, 16, 10), Mesh::Sphere(0.5f, 12, 8),
                                                           Mesh::Sphere(0.5f, 8, 6)};
        return m[size];
    }
    static const std::shared_ptr<engine::Mesh>& unitBox() {
        static auto m = Mesh::Box(Vector3::one());
        return m;
    }
    std::vector<Vector3> v_, n_;
    std::vector<Color> c_;
    std::vector<uint8_t> b_;
    std::vector<uint32_t> t_;
};

// Angles are in degrees.
Quaternion E(float x, float y, float z) {
    return Quaternion::Euler(x, y, z);
}

// ---- the humanoid's parts ----

using Look = CharacterLook;
using R = CharacterRig;

// Shared by the head and the eyelids. Both have to use the same factor, or the lids would not lie
// over the eyes.
constexpr float kHeadScale = 1.2f;

// Adds the neck at life size and then the head, with its face, hair and headwear, enlarged.
// Centres are measured from the joint of the named bone, with +z to the front.
void addHead(PartMesh& p, const Look& l) {
    // A helmet drops the ears and the hair, which would otherwise poke through the shell.
    const bool helmet = l.headwearStyle == Look::Headwear::Helmet;
    p.Cylinder(R::Neck, {0, 0.03f, 0}, 0.05f * std::sqrt(l.bulk), 0.12f, l.skin);
    if (l.scarf) {
        p.Cylinder(R::Neck, {0, 0.0f, 0}, 0.08f * std::sqrt(l.bulk), 0.07f, l.accessory);
        p.RoundBox(R::Chest, {0.05f, 0.12f, 0.12f}, {0.06f, 0.16f, 0.025f}, 0.01f, l.accessory, E(8, 0, -6));
    }
    // Head and face.
    p.partScale = kHeadScale;
    p.Sphere(R::Head, {0, 0.12f, 0.01f}, {0.122f, 0.135f, 0.125f}, l.skin);
    // The muzzle brings its own dark nose, so it replaces the skin-coloured one.
    if (l.muzzle) {
        p.Sphere(R::Head, {0, 0.075f, 0.085f}, {0.085f, 0.065f, 0.06f}, l.accessory);
        p.Sphere(R::Head, {0, 0.1f, 0.14f}, {0.022f, 0.016f, 0.014f}, Color(0.15f, 0.1f, 0.08f, 1));
    } else {
        p.Sphere(R::Head, {0, 0.1f, 0.132f}, {0.02f, 0.024f, 0.02f}, shade(l.skin, 0.92f));
    }
    const Color white(0.97f, 0.97f, 0.97f, 1), pupil(0.08f, 0.07f, 0.07f, 1);
    // Runs once per side, -1 for left and 1 for right, to mirror positions and tilts. The pupil
    // reaches z 0.126 + 0.008 = 0.134 and the white 0.112 + 0.018 = 0.130, so the pupil stands out
    // in front instead of being buried.
    for (float s : {-1.0f, 1.0f}) {
        p.Sphere(R::Head, {s * 0.045f, 0.135f, 0.112f}, {0.026f, 0.03f, 0.018f}, white);
        p.Sphere(R::Head, {s * 0.045f, 0.133f, 0.126f}, {0.014f, 0.017f, 0.008f}, pupil);
        p.Box(R::Head, {s * 0.047f, 0.178f, 0.117f}, {0.05f, 0.012f, 0.012f}, shade(l.hair, 0.8f), E(0, 0, s * -8));
        if (!helmet) {
            const float er = l.bigEars ? 0.065f : 0.03f;
            p.Sphere(R::Head, {s * (l.bigEars ? 0.14f : 0.122f), 0.12f, -0.005f}, {er * 0.45f, er, er * 0.85f},
                     l.bigEars ? l.accessory : shade(l.skin, 0.95f));
        }
    }
    // The mouth moves forward for a muzzle, which would otherwise cover it.
    p.Box(R::Head, {0, 0.055f, l.muzzle ? 0.14f : 0.12f}, {0.055f, 0.012f, 0.012f}, Color(0.55f, 0.2f, 0.2f, 1));
    if (l.moustache) {
        for (float s : {-1.0f, 1.0f})
            p.RoundBox(R::Head, {s * 0.03f, 0.075f, 0.128f}, {0.055f, 0.022f, 0.02f}, 0.008f, l.hair, E(0, 0, s * 12));
    }
    if (l.glasses) {
        const Color frame(0.1f, 0.1f, 0.12f, 1), lens(0.25f, 0.3f, 0.4f, 1);
        for (float s : {-1.0f, 1.0f}) {
            // Turned 90 degrees about x so that the flat side faces forward. The frame ends at z
            // 0.141 and the lens at 0.143, so the lens shows in front of its rim.
            p.Cylinder(R::Head, {s * 0.046f, 0.135f, 0.135f}, 0.036f, 0.012f, frame, E(90, 0, 0), 16);
            p.Cylinder(R::Head, {s * 0.046f, 0.135f, 0.141f}, 0.029f, 0.004f, lens, E(90, 0, 0), 16);
            p.Box(R::Head, {s * 0.1f, 0.14f, 0.07f}, {0.008f, 0.01f, 0.13f}, frame);
        }
        p.Box(R::Head, {0, 0.14f, 0.138f}, {0.03f, 0.008f, 0.008f}, frame);
    }

    // Hair.
    const Color h = l.hair;
    // The cap of hair that most styles start from. lift raises it; the bob uses that to sit a
    // little higher.
    auto capHair = [&](float lift) { p.Sphere(R::Head, {0, 0.165f + lift, -0.025f}, {0.133f, 0.112f, 0.138f}, h); };
    // The choice is overridden here for a helmet, so the look itself keeps its hair style.
    switch (helmet ? Look::Hair::None : l.hairStyle) {
    case Look::Hair::None:
        break;
    case Look::Hair::Short:
        capHair(0);
        break;
    case Look::Hair::Buzz:
        p.Sphere(R::Head, {0, 0.15f, -0.012f}, {0.127f, 0.125f, 0.128f}, h);
        break;
    case Look::Hair::Spiky:
        capHair(0);
        for (int i = 0; i < 7; ++i) {
            // Seven spikes fan out from -60 to 60 degrees in steps of 20; 0.0174533 turns degrees
            // into radians. The first stands at x = -0.061 and leans 36 degrees, since the lean is
            // -0.6 times the angle.
            float a = -60.0f + i * 20.0f;
            p.Cone(R::Head, {std::sin(a * 0.0174533f) * 0.07f, 0.25f, -0.03f - std::cos(a * 0.0174533f) * 0.02f},
                   0.035f, 0.11f, h, E(-25, 0, -a * 0.6f));
        }
        break;
    case Look::Hair::Mohawk:
        p.Sphere(R::Head, {0, 0.15f, -0.012f}, {0.126f, 0.124f, 0.127f}, shade(l.skin, 0.85f));
        for (int i = 0; i < 6; ++i) {
            // Six plates follow an arc from the forehead to the nape, at -20 to 130 degrees. The
            // first lies at about y 0.25, z 0.06 and the last at y 0.03, z -0.10. Tilting each by
            // its own angle keeps it upright on the skull.
            float a = -20.0f + i * 30.0f;
            float c = std::cos(a * 0.0174533f), s = std::sin(a * 0.0174533f);
            p.RoundBox(R::Head, {0, 0.12f + c * 0.14f, 0.01f - s * 0.14f}, {0.035f, 0.09f, 0.05f}, 0.012f, h,
                       E(a, 0, 0));
        }
        break;
    case Look::Hair::Ponytail:
        capHair(0);
        p.Sphere(R::Head, {0, 0.2f, -0.14f}, {0.045f, 0.045f, 0.04f}, l.headwear);
        p.Capsule(R::Head, {0, 0.1f, -0.19f}, 0.045f, 0.24f, h, E(25, 0, 0));
        break;
    case Look::Hair::Bun:
        capHair(0);
        p.Sphere(R::Head, {0, 0.28f, -0.06f}, {0.07f, 0.065f, 0.07f}, h);
        break;
    case Look::Hair::Long:
        capHair(0);
        p.RoundBox(R::Head, {0, 0.04f, -0.09f}, {0.27f, 0.3f, 0.1f}, 0.05f, h, E(8, 0, 0));
        break;
    case Look::Hair::Afro:
        p.Sphere(R::Head, {0, 0.2f, -0.03f}, {0.19f, 0.17f, 0.185f}, h);
        break;
    case Look::Hair::Bob:
        capHair(0.005f);
        for (float s : {-1.0f, 1.0f})
            p.RoundBox(R::Head, {s * 0.118f, 0.1f, -0.02f}, {0.05f, 0.17f, 0.2f}, 0.025f, h);
        p.RoundBox(R::Head, {0, 0.09f, -0.1f}, {0.25f, 0.18f, 0.06f}, 0.03f, h);
        break;
    case Look::Hair::Curly:
        capHair(0);
        for (int i = 0; i < 9; ++i) {
            // Nine curls run round the back of the head from -100 to 100 degrees. The outer ones
            // hang low at the sides, y about 0.05, and the middle one sits highest at 0.17 and
            // furthest back at z -0.13.
            float a = -100.0f + i * 25.0f;
            float c = std::cos(a * 0.0174533f), s = std::sin(a * 0.0174533f);
            p.Sphere(R::Head, {s * 0.13f, 0.05f + (1 - std::fabs(s)) * 0.12f, -0.06f - c * 0.07f},
                     {0.055f, 0.06f, 0.055f}, h);
        }
        p.RoundBox(R::Head, {0, 0.0f, -0.1f}, {0.26f, 0.22f, 0.09f}, 0.04f, h);
        break;
    }

    // Headwear.
    const Color w = l.headwear, wt = l.headwearTrim;
    switch (l.headwearStyle) {
    case Look::Headwear::None:
        break;
    case Look::Headwear::Cap:
    case Look::Headwear::BackwardsCap: {
        // Both caps are one shape; this sign puts the peak in front or behind and turns its tilt
        // with it.
        const float dir = l.headwearStyle == Look::Headwear::Cap ? 1.0f : -1.0f;
        p.Sphere(R::Head, {0, 0.2f, -0.005f}, {0.138f, 0.088f, 0.143f}, w);
        p.Cylinder(R::Head, {0, 0.18f, 0}, 0.137f, 0.04f, shade(w, 0.85f));
        p.RoundBox(R::Head, {0, 0.185f, dir * 0.16f}, {0.2f, 0.018f, 0.12f}, 0.008f, wt, E(dir * 8, 0, 0));
        p.Sphere(R::Head, {0, 0.29f, 0}, {0.018f, 0.012f, 0.018f}, wt);
        break;
    }
    case Look::Headwear::Beanie:
        p.Sphere(R::Head, {0, 0.205f, -0.01f}, {0.139f, 0.12f, 0.143f}, w);
        p.Cylinder(R::Head, {0, 0.18f, -0.005f}, 0.141f, 0.05f, wt);
        p.Sphere(R::Head, {0, 0.33f, -0.02f}, {0.045f, 0.042f, 0.045f}, wt);
        break;
    case Look::Headwear::Headphones:
        p.RoundBox(R::Head, {0, 0.27f, 0}, {0.24f, 0.03f, 0.045f}, 0.012f, wt);
        for (float s : {-1.0f, 1.0f}) {
            p.RoundBox(R::Head, {s * 0.13f, 0.21f, 0}, {0.03f, 0.12f, 0.045f}, 0.012f, wt, E(0, 0, s * 20));
            p.Cylinder(R::Head, {s * 0.13f, 0.12f, 0}, 0.055f, 0.05f, w, E(0, 0, 90), 16);
        }
        break;
    case Look::Headwear::Bandana:
        p.Sphere(R::Head, {0, 0.175f, -0.02f}, {0.136f, 0.105f, 0.14f}, w);
        p.Cylinder(R::Head, {0, 0.165f, -0.01f}, 0.137f, 0.035f, wt);
        p.Sphere(R::Head, {0, 0.14f, -0.15f}, {0.03f, 0.03f, 0.03f}, wt);
        p.RoundBox(R::Head, {0.03f, 0.07f, -0.16f}, {0.04f, 0.12f, 0.015f}, 0.006f, w, E(10, 0, -15));
        break;
    case Look::Headwear::PeakedCap:
        p.Cylinder(R::Head, {0, 0.21f, 0}, 0.135f, 0.06f, wt);
        p.Cylinder(R::Head, {0, 0.26f, -0.01f}, 0.16f, 0.05f, w, E(-6, 0, 0), 18);
        p.RoundBox(R::Head, {0, 0.195f, 0.15f}, {0.2f, 0.016f, 0.1f}, 0.008f, Color(0.05f, 0.05f, 0.06f, 1),
                   E(14, 0, 0));
        p.Sphere(R::Head, {0, 0.235f, 0.14f}, {0.025f, 0.025f, 0.01f}, l.accessory);
        break;
    case Look::Headwear::Helmet:
        // The visor is a second sphere moved forward. It reaches z 0.06 + 0.14 = 0.20 against the
        // shell's 0.19, so it breaks through at the front alone. The collar ring hangs on the neck
        // bone and so doesn't turn with the head.
        p.Sphere(R::Head, {0, 0.13f, 0}, {0.19f, 0.19f, 0.19f}, w);
        p.Sphere(R::Head, {0, 0.13f, 0.06f}, {0.15f, 0.11f, 0.14f}, wt);
        p.Cylinder(R::Neck, {0, 0.0f, 0}, 0.12f, 0.06f, l.topTrim);
        break;
    }
    // Must be put back: the arms and legs go into the same PartMesh after the head and would
    // otherwise be enlarged too.
    p.partScale = 1;
}

void addTorso(PartMesh& p, const Look& l) {
    // Bulk acts in full on the widths and by its square root on most depths, so a heavy figure
    // grows more sideways than forward. The guard's 1.3 gives a chest 0.468 wide and about 0.239
    // deep.
    const float b = l.bulk;
    const Color top = l.top, trim = l.topTrim;
    const bool puffer = l.topStyle == Look::Top::Puffer || l.topStyle == Look::Top::Spacesuit;
    const float pb = puffer ? 1.12f : 1.0f;
    // Hips in the trouser colour (the skirt sits over them).
    p.RoundBox(R::Pelvis, {0, -0.02f, 0}, {0.31f * b, 0.2f, 0.2f * std::sqrt(b)}, 0.06f, l.pants);
    if (l.legStyle == Look::Legs::Skirt) {
        // The unit cone is scaled separately in width and depth, 0.52 and 0.4 times the bulk,
        // which makes the skirt oval like the hips.
        auto m = Mesh::Cone(0.5f, 1.0f, 16);
        p.Add(*m, R::Pelvis, {0, -0.06f, 0}, E(180, 0, 0), {0.52f * b, 0.3f, 0.4f * b}, l.pants);
    }
    // Abdomen and chest.
    Color body = top, chest = top;
    // Settled before the shapes are added, because the shoulders and the belly reuse these
    // colours. A vest shows skin underneath; overalls cover the abdomen with trouser cloth and
    // leave the shirt on the chest.
    if (l.topStyle == Look::Top::Vest) body = chest = l.skin;
    if (l.topStyle == Look::Top::Overalls) body = l.pants, chest = l.inner;
    p.RoundBox(R::Spine, {0, 0.09f, 0}, {0.3f * b * pb, 0.24f, 0.19f * std::sqrt(b) * pb}, 0.07f, body);
    p.RoundBox(R::Chest, {0, 0.05f, -0.005f}, {0.36f * b * pb, 0.27f, 0.21f * std::sqrt(b) * pb}, 0.08f, chest);
    for (float s : {-1.0f, 1.0f})
        p.Sphere(R::Chest, {s * 0.17f * b, 0.15f, 0}, {0.075f * b * pb, 0.07f, 0.08f * pb}, chest);
    if (l.belly) p.Sphere(R::Spine, {0, 0.07f, 0.06f}, {0.17f * b, 0.16f, 0.14f * b}, body);
    // Half of the chest's 0.21 depth with the same factors applied. Pockets, stripes and buttons
    // are placed relative to it, so they stay on the surface for any bulk; for the guard it is
    // about 0.12.
    const float front = 0.105f * std::sqrt(b) * pb;

    switch (l.topStyle) {
    case Look::Top::Hoodie:
        p.RoundBox(R::Chest, {0, 0.2f, -0.11f * std::sqrt(b)}, {0.26f * b, 0.13f, 0.12f}, 0.05f, trim, E(-20, 0, 0));
        p.RoundBox(R::Spine, {0, 0.05f, front}, {0.22f * b, 0.09f, 0.02f}, 0.008f, trim);
        for (float s : {-1.0f, 1.0f})
            p.Cylinder(R::Chest, {s * 0.04f, 0.1f, front + 0.012f}, 0.008f, 0.12f, l.accessory);
        p.Cylinder(R::Spine, {0, -0.02f, 0}, 0.16f * b, 0.05f, trim, E(0, 0, 0), 16);
        break;
    case Look::Top::Jacket:
    case Look::Top::Tracksuit:
        // The strips of inner imitate an open front on the chest and the abdomen. The tracksuit
        // shares this and adds its two stripes beside them.
        p.RoundBox(R::Chest, {0, 0.03f, front - 0.004f}, {0.11f * b, 0.28f, 0.02f}, 0.008f, l.inner);
        p.RoundBox(R::Spine, {0, 0.1f, front - 0.012f}, {0.1f * b, 0.22f, 0.02f}, 0.008f, l.inner);
        p.RoundBox(R::Chest, {0, 0.2f, -0.02f}, {0.3f * b, 0.07f, 0.22f}, 0.03f, trim);
        if (l.topStyle == Look::Top::Tracksuit)
            for (float s : {-1.0f, 1.0f})
                p.Box(R::Chest, {s * 0.07f * b, 0.05f, front + 0.002f}, {0.015f, 0.25f, 0.01f}, trim);
        break;
    case Look::Top::TShirt:
        p.RoundBox(R::Chest, {0, 0.04f, front}, {0.12f, 0.12f, 0.015f}, 0.01f, trim);
        p.Cylinder(R::Chest, {0, 0.19f, 0}, 0.075f, 0.03f, trim);
        break;
    case Look::Top::Vest:
        // The front panels are 0.12 wide and centred 0.11 from the middle, both times the bulk.
        // Their inner edges lie at 0.05 on either side, so a strip of skin stays open between
        // them.
        for (float s : {-1.0f, 1.0f}) {
            p.RoundBox(R::Chest, {s * 0.11f * b, 0.05f, front - 0.01f}, {0.12f * b, 0.3f, 0.03f}, 0.012f, top);
            p.RoundBox(R::Spine, {s * 0.1f * b, 0.1f, front - 0.02f}, {0.12f * b, 0.22f, 0.03f}, 0.012f, top);
        }
        p.RoundBox(R::Chest, {0, 0.05f, -0.1f * std::sqrt(b)}, {0.36f * b, 0.3f, 0.03f}, 0.012f, top);
        p.RoundBox(R::Spine, {0, 0.1f, -0.09f * std::sqrt(b)}, {0.3f * b, 0.22f, 0.03f}, 0.012f, top);
        break;
    case Look::Top::Puffer:
        for (float y : {0.0f, 0.12f})
            p.Cylinder(R::Chest, {0, y, 0}, 0.19f * b, 0.03f, trim, E(0, 0, 0), 18);
        p.Cylinder(R::Spine, {0, 0.1f, 0}, 0.17f * b, 0.03f, trim, E(0, 0, 0), 18);
        p.Cylinder(R::Chest, {0, 0.2f, 0}, 0.1f, 0.07f, trim);
        break;
    case Look::Top::Overalls:
        p.RoundBox(R::Chest, {0, -0.03f, front}, {0.2f * b, 0.16f, 0.02f}, 0.01f, l.pants);
        p.RoundBox(R::Chest, {0, -0.02f, front + 0.011f}, {0.07f, 0.05f, 0.01f}, 0.006f, shade(l.pants, 0.8f));
        for (float s : {-1.0f, 1.0f}) {
            p.Box(R::Chest, {s * 0.08f * b, 0.1f, front - 0.005f}, {0.04f, 0.2f, 0.02f}, l.pants);
            p.Box(R::Chest, {s * 0.08f * b, 0.1f, -0.1f * std::sqrt(b)}, {0.04f, 0.22f, 0.02f}, l.pants);
            // The button is placed beyond the strap's front face so that it isn't swallowed by it.
            p.Sphere(R::Chest, {s * 0.08f * b, 0.05f, front + 0.012f}, {0.014f, 0.014f, 0.008f}, l.accessory);
        }
        break;
    case Look::Top::Uniform:
        // A hi-vis vest over the uniform jacket.
        p.RoundBox(R::Chest, {0, 0.04f, 0}, {0.38f * b, 0.26f, 0.23f * std::sqrt(b)}, 0.08f, l.accessory);
        p.RoundBox(R::Spine, {0, 0.1f, 0.01f}, {0.32f * b, 0.2f, 0.21f * std::sqrt(b)}, 0.07f, l.accessory);
        // The bands are slightly larger than the vest, 0.385 by 0.235 against 0.38 by 0.23, so
        // they come through its surface all the way round.
        for (float y : {-0.02f, 0.08f})
            p.Box(R::Chest, {0, y, 0}, {0.385f * b, 0.025f, 0.235f * std::sqrt(b)}, l.inner);
        p.Box(R::Spine, {0, 0.08f, 0.01f}, {0.325f * b, 0.025f, 0.215f * std::sqrt(b)}, l.inner);
        p.RoundBox(R::Chest, {0, 0.2f, 0}, {0.18f, 0.06f, 0.2f}, 0.02f, top);
        p.Sphere(R::Chest, {-0.08f * b, 0.12f, front + 0.015f}, {0.025f, 0.03f, 0.01f}, Color(0.85f, 0.75f, 0.3f, 1));
        p.Cylinder(R::Pelvis, {0, 0.06f, 0}, 0.17f * b, 0.04f, Color(0.1f, 0.08f, 0.06f, 1), E(0, 0, 0), 18);
        p.Box(R::Pelvis, {0, 0.06f, 0.155f * std::sqrt(b)}, {0.06f, 0.045f, 0.02f}, Color(0.8f, 0.7f, 0.3f, 1));
        break;
    case Look::Top::Spacesuit:
        p.RoundBox(R::Chest, {0, 0.02f, front}, {0.16f, 0.1f, 0.03f}, 0.01f, trim);
        p.RoundBox(R::Chest, {0, 0.02f, -0.15f}, {0.28f, 0.32f, 0.14f}, 0.04f, shade(top, 0.85f));
        break;
    }
    // Added after the top and whatever its style. The pack moves back by the square root of the
    // bulk, to rest against the back of wider figures.
    if (l.backpack) {
        p.RoundBox(R::Chest, {0, -0.02f, -0.17f * std::sqrt(b)}, {0.27f, 0.32f, 0.13f}, 0.05f, l.accessory);
        p.RoundBox(R::Chest, {0, -0.1f, -0.24f * std::sqrt(b)}, {0.2f, 0.12f, 0.04f}, 0.02f, shade(l.accessory, 0.8f));
        for (float s : {-1.0f, 1.0f})
            p.Box(R::Chest, {s * 0.1f, 0.08f, front}, {0.035f, 0.22f, 0.02f}, shade(l.accessory, 0.7f));
    }
    // Three rigid pieces on the pelvis. The tail has no bones of its own and just follows the
    // hips.
    if (l.tail) {
        p.Capsule(R::Pelvis, {0, 0.0f, -0.2f}, 0.03f, 0.22f, l.skin, E(-60, 0, 0));
        p.Capsule(R::Pelvis, {0, 0.15f, -0.3f}, 0.028f, 0.22f, l.skin, E(-15, 0, 0));
        p.Sphere(R::Pelvis, {0, 0.26f, -0.27f}, {0.035f, 0.035f, 0.035f}, l.skin);
    }
}

void addArms(PartMesh& p, const Look& l) {
    const float b = std::sqrt(l.bulk);
    // These tops end above the elbow, so the arm is drawn as skin. Sleeveless vests are sorted out
    // below.
    const bool shortSleeve =
        l.topStyle == Look::Top::TShirt || l.topStyle == Look::Top::Vest || l.topStyle == Look::Top::Overalls;
    const bool puffer = l.topStyle == Look::Top::Puffer || l.topStyle == Look::Top::Spacesuit;
    const float pb = puffer ? 1.2f : 1.0f;
    Color sleeve = l.top;
    if (l.topStyle == Look::Top::Overalls) sleeve = l.inner;
    if (l.topStyle == Look::Top::Uniform) sleeve = l.top;
    for (int side = 0; side < 2; ++side) {
        const int up = side == 0 ? R::LUpperArm : R::RUpperArm;
        const int fore = side == 0 ? R::LForearm : R::RForearm;
        const int hand = side == 0 ? R::LHand : R::RHand;
        if (shortSleeve) {
            p.Limb(up, 0.048f * b, 0.26f, l.topStyle == Look::Top::Vest ? l.skin : l.skin);
            // The sleeve is a wider tube over the bare arm, 0.062 against 0.048, and ends before
            // the elbow.
            if (l.topStyle != Look::Top::Vest) p.Capsule(up, {0, -0.06f, 0}, 0.062f * b, 0.16f, sleeve);
            p.Limb(fore, 0.043f * b, 0.22f, l.skin);
        } else {
            p.Limb(up, 0.058f * b * pb, 0.26f, sleeve);
            p.Limb(fore, 0.051f * b * pb, 0.21f, sleeve);
            // A little thicker than the forearm, 0.053 against 0.051, so the cuff stands out from
            // the sleeve.
            p.Cylinder(fore, {0, -0.22f, 0}, 0.053f * b * pb, 0.04f, l.topTrim);
            if (l.topStyle == Look::Top::Tracksuit)
                p.Box(up, {side == 0 ? -0.055f : 0.055f, -0.13f, 0}, {0.012f, 0.28f, 0.02f}, l.topTrim);
        }
        // A mitten-like hand with a thumb.
        const Color hc = l.topStyle == Look::Top::Spacesuit ? l.topTrim : l.skin;
        p.Sphere(hand, {0, -0.055f, 0.005f}, {0.042f * b, 0.058f, 0.032f}, hc);
        // The thumb points towards the body, which is +x for the left hand and -x for the right.
        p.Sphere(hand, {side == 0 ? 0.03f : -0.03f, -0.03f, 0.025f}, {0.016f, 0.026f, 0.016f}, hc);
    }
}

void addLegs(PartMesh& p, const Look& l) {
    const float b = std::sqrt(l.bulk);
    for (int side = 0; side < 2; ++side) {
        const int thigh = side == 0 ? R::LThigh : R::RThigh;
        const int calf = side == 0 ? R::LCalf : R::RCalf;
        const int foot = side == 0 ? R::LFoot : R::RFoot;
        // Points away from the body, for the stripes on the outer side of the legs and shoes.
        const float sx = side == 0 ? -1.0f : 1.0f;
        switch (l.legStyle) {
        case Look::Legs::Long:
            p.Limb(thigh, 0.078f * b, 0.42f, l.pants);
            p.Limb(calf, 0.066f * b, 0.36f, l.pants);
            p.Cylinder(calf, {0, -0.34f, 0}, 0.069f * b, 0.05f, shade(l.pants, 0.85f));
            if (l.topStyle == Look::Top::Tracksuit)
                p.Box(thigh, {sx * 0.075f * b, -0.2f, 0}, {0.012f, 0.42f, 0.022f}, l.topTrim);
            break;
        case Look::Legs::Shorts:
            // The trouser tube, 0.088 thick, covers the upper part of the 0.062 bare thigh, so the
            // leg shows below its hem.
            p.Capsule(thigh, {0, -0.12f, 0}, 0.088f * b, 0.26f, l.pants);
            p.Limb(thigh, 0.062f * b, 0.4f, l.skin);
            p.Limb(calf, 0.055f * b, 0.36f, l.skin);
            break;
        case Look::Legs::Skirt:
            p.Limb(thigh, 0.064f * b, 0.4f, l.skin);
            p.Limb(calf, 0.055f * b, 0.36f, l.skin);
            break;
        }
        // Thicker than a bare calf, 0.06 against 0.055, and thinner than a long trouser leg at
        // 0.066, so socks show just with shorts or a skirt.
        if (l.socks) p.Cylinder(calf, {0, -0.3f, 0}, 0.06f * b, 0.12f, Color(0.96f, 0.96f, 0.96f, 1));
        // The shaft is wider than the trouser leg and its 0.069 cuff, so the trousers look tucked
        // into the boots.
        if (l.boots) p.Cylinder(calf, {0, -0.28f, 0}, 0.072f * b, 0.2f, l.shoes);
        // Sneaker: upper, toe cap, sole, a stripe on the outside and laces.
        p.RoundBox(foot, {0, -0.025f, 0.045f}, {0.12f, 0.1f, 0.26f}, 0.045f, l.shoes);
        p.RoundBox(foot, {0, -0.06f, 0.05f}, {0.128f, 0.035f, 0.275f}, 0.015f, l.soles);
        p.RoundBox(foot, {sx * 0.058f, -0.025f, 0.03f}, {0.012f, 0.04f, 0.12f}, 0.005f, l.shoeAccent, E(0, 0, 0));
        p.RoundBox(foot, {0, 0.012f, 0.1f}, {0.07f, 0.02f, 0.09f}, 0.008f, l.shoeAccent, E(-15, 0, 0));
    }
}

// The closed eyelids shown during a blink, on the head bone.
std::shared_ptr<engine::Mesh> eyelids(const Look& l) {
    // A plain mesh without bones, later hung under the head bone. The lids repeat the eye
    // positions of addHead and are slightly larger, 0.029 against 0.026 wide, to cover the whites.
    // Moving the eyes there means moving the lids here.
    PartMesh p;
    p.partScale = kHeadScale;
    for (float s : {-1.0f, 1.0f}) {
        p.Sphere(-1, {s * 0.045f, 0.135f, 0.114f}, {0.029f, 0.033f, 0.02f}, shade(l.skin, 0.9f));
        p.Box(-1, {s * 0.045f, 0.128f, 0.132f}, {0.04f, 0.006f, 0.006f}, Color(0.1f, 0.08f, 0.08f, 1));
    }
    return p.Finish("eyelids");
}

std::shared_ptr<engine::Mesh> superShoe() {
    PartMesh p;
    const Color body(0.45f, 0.95f, 0.2f, 1), spring(0.85f, 0.85f, 0.9f, 1), glow(1, 0.5f, 0.1f, 1);
    // Larger in each direction than the sneaker's 0.12 by 0.1 by 0.26, so it hides the shoe that
    // is part of the body mesh. Its centre is measured from the foot bone.
    p.RoundBox(-1, {0, -0.02f, 0.045f}, {0.15f, 0.13f, 0.3f}, 0.05f, body);
    p.RoundBox(-1, {0, 0.035f, -0.07f}, {0.14f, 0.09f, 0.08f}, 0.03f, glow);
    for (float z : {-0.04f, 0.12f})
        p.Cylinder(-1, {0, -0.1f, z}, 0.035f, 0.06f, spring);
    p.RoundBox(-1, {0, -0.14f, 0.05f}, {0.14f, 0.03f, 0.3f}, 0.012f, Color(0.15f, 0.15f, 0.2f, 1));
    return p.Finish("superShoe");
}

std::shared_ptr<engine::Mesh> coinMagnet() {
    PartMesh p;
    const Color red(0.9f, 0.12f, 0.1f, 1), steel(0.85f, 0.85f, 0.9f, 1);
    p.RoundBox(-1, {0, -0.06f, 0.06f}, {0.16f, 0.05f, 0.05f}, 0.015f, red);
    for (float s : {-1.0f, 1.0f}) {
        // Two arms run forward from the bar to form the U. The steel tips are a millimetre larger
        // than the arms so that their colour shows on the surface.
        p.RoundBox(-1, {s * 0.06f, -0.06f, 0.14f}, {0.045f, 0.05f, 0.12f}, 0.015f, red);
        p.Box(-1, {s * 0.06f, -0.06f, 0.215f}, {0.046f, 0.052f, 0.04f}, steel);
    }
    return p.Finish("coinMagnet");
}

std::shared_ptr<engine::Mesh> jetpack() {
    PartMesh p;
    const Color tank(0.8f, 0.12f, 0.1f, 1), steel(0.75f, 0.76f, 0.8f, 1), strap(0.2f, 0.2f, 0.22f, 1);
    p.RoundBox(-1, {0, 0, 0.0f}, {0.22f, 0.26f, 0.06f}, 0.02f, strap);
    for (float s : {-1.0f, 1.0f}) {
        p.Cylinder(-1, {s * 0.075f, 0.0f, -0.06f}, 0.065f, 0.3f, tank);
        p.Sphere(-1, {s * 0.075f, 0.15f, -0.06f}, {0.065f, 0.04f, 0.065f}, tank);
        p.Cone(-1, {s * 0.075f, -0.19f, -0.06f}, 0.05f, 0.08f, steel);
        // A steel band round each tank, wider than the tank by 0.002 to stay visible.
        p.Cylinder(-1, {s * 0.075f, 0.04f, -0.06f}, 0.067f, 0.03f, steel);
    }
    return p.Finish("jetpack");
}

// Just a flat rectangle; the round, soft edge comes from the texture of the shadow material.
std::shared_ptr<engine::Mesh> shadowDisc(float size) {
    return Mesh::Plane({size * k, size * k}, 1);
}

// The parts every runner wears alike, made once: nothing changes a model's mesh per instance.
struct CommonMeshes {
    std::shared_ptr<engine::Mesh> shoe = superShoe(), magnet = coinMagnet(), pack = jetpack(),
                                  shadow = shadowDisc(0.9f), blob = shadowDisc(0.55f);
};

// Made when the first model is built and kept until the program ends. Models hold pointers to the
// same meshes.
const CommonMeshes& commonMeshes() {
    static const CommonMeshes m;
    return m;
}

// A look's body and eyelids, shared by every model of that look. The last few looks stay made after their
// models are gone: the menu's walkers and the game-over screens make the same few again and again, and a body
// takes millions of instructions to make.
struct LookMeshes {
    // The key of the cache. Looks are compared as a whole, so a difference in any compared field
    // gets a body of its own.
    CharacterLook look;
    std::shared_ptr<engine::Mesh> body, lids;
};
// Bounds the memory held. Dropping a look releases the cache's share alone; models still standing
// keep their meshes through their own pointers.
constexpr size_t kLooksKept = 4;

// The result refers to the front of a vector that the next call may reorder or refill, so it must
// be used before calling again. Build copies the two pointers out of it.
const LookMeshes& lookMeshes(const CharacterLook& look) {
    // The most recently used first.
    static std::vector<LookMeshes> kept;
    for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i].look == look) {
            // Brings entry i to the front and moves those before it back by one: A, B, C with i =
            // 2 becomes C, A, B. The order of use is what decides which look is dropped.
            std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(i),
                        kept.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return kept.front();
        }
    // The whole figure goes into one builder, so the body is one mesh with one renderer.
    PartMesh body;
    addTorso(body, look);
    addHead(body, look);
    addArms(body, look);
    addLegs(body, look);
    // The last entry is the least recently used. It goes before the insertion, so the list never
    // grows beyond four.
    if (kept.size() >= kLooksKept) kept.pop_back();
    kept.insert(kept.begin(),
                LookMeshes{look, body.Skinned("body", CharacterRig::BoneCount, restToRoot), eyelids(look)});
    return kept.front();
}

GameObject* child(GameObject* parent, const std::string& name, Vector3 localPos = {}) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->transform()->SetLocalPosition(localPos);
    return go;
}

// Returns the renderer so that callers can switch it off straight away.
MeshRenderer* meshObject(GameObject* go, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<Material> mat) {
    go->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(mat));
    return r;
}

// Adds every clip of the set as a state of the animator, keeping states already there.
void addClipStates(Animator* animator, const std::vector<std::string>& names) {
    // Models without an animator are accepted, and names the library doesn't know are passed over.
    if (!animator) return;
    for (const std::string& n : names)
        if (!animator->HasState(0, n))
            if (auto clip = ClipLibrary::Find(n)) animator->AddState(clip);
}

} // namespace

// ---- CharacterRig ----

const char* CharacterRig::Name(int bone) {
    // An index outside the skeleton gives an empty string, not null, so the result can be compared
    // or printed directly.
    return bone >= 0 && bone < BoneCount ? kBones[bone].name : "";
}

int CharacterRig::Parent(int bone) {
    return bone >= 0 && bone < BoneCount ? kBones[bone].parent : -1;
}

// The offset from the parent bone in game units, not from the model root as restToRoot gives.
Vector3 CharacterRig::RestPosition(int bone) {
    return bone >= 0 && bone < BoneCount ? kBones[bone].rest * k : Vector3();
}

// The path from below the model root, such as "Bip001 Pelvis/Bip001 Spine" for the spine. The
// paths are made once from the same names Build gives its objects, so renaming a bone in the table
// changes both. References stay valid because the strings are static, including the empty one
// returned for a bad index.
const std::string& CharacterRig::Path(int bone) {
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> out(BoneCount);
        for (int b = 0; b < BoneCount; ++b) {
            std::string p = kBones[b].name;
            for (int q = kBones[b].parent; q >= 0; q = kBones[q].parent)
                p = std::string(kBones[q].name) + "/" + p;
            out[b] = p;
        }
        return out;
    }();
    static const std::string none;
    return bone >= 0 && bone < BoneCount ? paths[bone] : none;
}

// Swaps left and right limbs; applying it twice gives the bone back. Bones on the centre line map
// to themselves.
int CharacterRig::Mirror(int bone) {
    switch (bone) {
    case LUpperArm:
        return RUpperArm;
    case LForearm:
        return RForearm;
    case LHand:
        return RHand;
    case RUpperArm:
        return LUpperArm;
    case RForearm:
        return LForearm;
    case RHand:
        return LHand;
    case LThigh:
        return RThigh;
    case LCalf:
        return RCalf;
    case LFoot:
        return RFoot;
    case RThigh:
        return LThigh;
    case RCalf:
        return LCalf;
    case RFoot:
        return LFoot;
    default:
        return bone;
    }
}

// ---- materials ----

std::shared_ptr<Material> ModelMaterials::VertexLit() {
    // Looks in the library first, so that one material serves all models. It is white in order not
    // to tint the vertex colours, which carry the look.
    if (auto m = MaterialLibrary::Find("CharacterVertexLit")) return m;
    auto m = Material::Create("Lit", Color::white());
    m->name = "CharacterVertexLit";
    MaterialLibrary::Register(m->name, m);
    return m;
}

std::shared_ptr<Material> ModelMaterials::Shadow() {
    if (auto m = MaterialLibrary::Find("CharacterShadow")) return m;
    // Black at 45% opacity; the soft spot texture fades it out towards the rim.
    auto m = Material::Create("Transparent", Color(0, 0, 0, 0.45f));
    m->name = "CharacterShadow";
    m->SetMainTexture(Texture2D::softSpot());
    MaterialLibrary::Register(m->name, m);
    return m;
}

std::shared_ptr<Material> ModelMaterials::Glow() {
    if (auto m = MaterialLibrary::Find("CharacterGlow")) return m;
    auto m = Material::Create("Additive", Color(1, 0.7f, 0.3f, 1));
    m->name = "CharacterGlow";
    m->SetMainTexture(Texture2D::softSpot());
    MaterialLibrary::Register(m->name, m);
    return m;
}

// ---- the humanoid builder ----

void CharacterRigBuilder::describe(Fields& f) {
    f("look", look)("theme", theme)("clipSet", clipSet);
}

// Makes the whole tree under root and returns the body object. Awake calls this only when no
// pelvis is present, since a second call would add a second skeleton. The object names matter,
// because Awake finds the parts by them later.
GameObject* CharacterRigBuilder::Build(GameObject* root, const CharacterLook& look, bool powerUps) {
    std::vector<GameObject*> bones(CharacterRig::BoneCount, nullptr);
    for (int b = 0; b < CharacterRig::BoneCount; ++b) {
        // The parent is already in the list, because the table puts parents first.
        GameObject* parent = kBones[b].parent < 0 ? root : bones[kBones[b].parent];
        bones[b] = child(parent, kBones[b].name, kBones[b].rest * k);
    }
    const LookMeshes& meshes = lookMeshes(look);
    const CommonMeshes& common = commonMeshes();

    GameObject* bodyGo = child(root, "Body");
    auto* skin = bodyGo->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = meshes.body;
    // The order must be that of the bone table, as the vertices refer to bones by their position
    // in this list.
    for (GameObject* b : bones)
        skin->bones.push_back(b->transform());
    skin->rootBone = bones[CharacterRig::Pelvis]->transform();
    skin->SetSharedMaterial(ModelMaterials::VertexLit());

    GameObject* lids = child(bones[CharacterRig::Head], "ClosedEyes");
    MeshRenderer* lidRenderer = meshObject(lids, meshes.lids, ModelMaterials::VertexLit());
    // Off by default, so the eyes are open; the blinking component gets this renderer to work
    // with.
    lidRenderer->SetEnabled(false);

    auto* avatar = bodyGo->AddComponent<AvatarAnimations>();
    auto* eyes = bodyGo->AddComponent<AvatarEyeAnimation>();
    eyes->closedEyes = lidRenderer;
    // Clips are looked up by name and left out when missing. They have to be registered before
    // this runs, which Awake sees to.
    for (const char* n : {"idle"})
        if (auto c = ClipLibrary::Find(n)) avatar->Idles.push_back(c);
    if (auto c = ClipLibrary::Find("highscore")) avatar->HighscorePopup.push_back(c);
    if (auto c = ClipLibrary::Find("unlock")) avatar->UnlockPopup.push_back(c);

    // Ground shadows: the soft one follows the ground contact, the blob one is hidden by the high modes.
    GameObject* shadow = child(root, "Shadow", {0, 0.05f, 0});
    meshObject(shadow, common.shadow, ModelMaterials::Shadow());
    // Lies 0.01 below the other shadow, so the two overlapping discs don't flicker against each
    // other.
    GameObject* blob = child(root, "BlobShadow", {0, 0.04f, 0});
    meshObject(blob, common.blob, ModelMaterials::Shadow());

    child(root, CharacterRig::HelmetBone);
    child(root, CharacterRig::RaftBone);
    // The guard stops here and has no shoes, magnet or jetpack.
    if (!powerUps) return bodyGo;

    // Super shoes over the sneakers, hidden until the power-up.
    const auto& shoeMesh = common.shoe;
    for (int f : {CharacterRig::LFoot, CharacterRig::RFoot}) {
        GameObject* s = child(bones[f], f == CharacterRig::LFoot ? "SuperShoe L" : "SuperShoe R");
        // The mesh is shared and has one size, so the bulk goes on the object: for 1.18 the scale
        // is about 1.086.
        s->transform()->SetLocalScale(Vector3::one() * std::sqrt(look.bulk));
        meshObject(s, shoeMesh, ModelMaterials::VertexLit());
        // The shoes are hidden as objects, while the magnet and the tanks have just their
        // renderers off. CharacterModel shows and hides each in the same way, so the two must stay
        // matched.
        s->SetActive(false);
    }
    GameObject* magnet = child(bones[CharacterRig::RHand], "CoinMagnet");
    meshObject(magnet, common.magnet, ModelMaterials::VertexLit())->SetEnabled(false);

    // The jetpack on the back, its flames' point under the nozzles.
    GameObject* pack =
        child(bones[CharacterRig::Chest], CharacterRig::FlypackBone, {0, 0.06f * k, -0.13f * std::sqrt(look.bulk) * k});
    GameObject* tanks = child(pack, "Tanks");
    meshObject(tanks, common.pack, ModelMaterials::VertexLit())->SetEnabled(false);
    auto* packAnim = pack->AddComponent<Animation>();
    if (auto c = ClipLibrary::Find("Flypack_fly")) {
        packAnim->clip = c;
        packAnim->AddClip(c);
    }
    // The flying clip waits until something starts it, not when the model appears.
    packAnim->playAutomatically = false;
    child(pack, CharacterRig::FlypackCloud, {0, -0.26f * k, -0.06f * k});
    return bodyGo;
}

void CharacterRigBuilder::Awake() {
    // Comes first, because both Build and the animator setup look clips up by name.
    CharacterClips::EnsureRegistered();
    GameObject* root = gameObject();
    if (theme < 0) {
        PlayerInfo& profile = PlayerInfo::Instance();
        // A negative theme means the player's own choice, which counts only if this model is the
        // character being played. With Kofi selected, a Rosa model gets outfit 0.
        builtTheme_ = profile.currentCharacter() == look ? profile.currentThemeIndex() : 0;
    } else {
        builtTheme_ = theme;
    }
    // Just a warning: the model is still built, with the fallback look.
    if (!CharacterLooks::Has(look)) Log::Warning("[CharacterRigBuilder] unknown look \"" + look + "\"", root);
    const CharacterLook l = CharacterLooks::Get(look, builtTheme_);

    GameObject* bodyGo = nullptr;
    if (Transform* existing = root->transform()->Find(CharacterRig::Name(CharacterRig::Pelvis))) {
        // A copy of a built model: the tree is there; only the body's bone list needs this copy's bones.
        (void)existing;
        if (Transform* b = root->transform()->Find("Body")) {
            bodyGo = b->gameObject();
            if (auto* skin = bodyGo->GetComponent<SkinnedMeshRenderer>()) {
                // Emptied first, then filled in the order of the bone table as Build does;
                // appending to the copied list would shift the indices used by the vertices.
                skin->bones.clear();
                for (int i = 0; i < CharacterRig::BoneCount; ++i)
                    skin->bones.push_back(root->transform()->FindDeep(CharacterRig::Name(i)));
            }
        }
    } else {
        bodyGo = Build(root, l, clipSet != "guard");
    }
    // Height scales the whole model evenly through its root, so bones, body and attachments grow
    // together. The scale is set, not multiplied, so a copy that already carries it comes out the
    // same.
    if (std::fabs(l.height - 1) > 0.001f) root->transform()->SetLocalScale(Vector3::one() * l.height);

    auto* animator = root->GetComponent<Animator>();
    addClipStates(animator, clipSet == "guard" ? CharacterClips::GuardClipNames() : CharacterClips::RunnerClipNames());
    // Picks the starting state by what was added: a set with Guard_idle and no idle starts there,
    // anything else at idle.
    if (animator && !animator->HasState(0, "idle") && animator->HasState(0, "Guard_idle"))
        animator->SetDefaultState(0, "Guard_idle");
    else if (animator)
        animator->SetDefaultState(0, "idle");
    // Comes after the states and the default are in place, so that the animator starts from them.
    if (animator) animator->Rebind();
    // The adapter's state proxies carry the clips' lengths (the roll's deadline reads them).
    if (auto* adapter = root->GetComponent<Framework::AnimationProxy::AnimatorAdapter>())
        for (const std::string& n :
             clipSet == "guard" ? CharacterClips::GuardClipNames() : CharacterClips::RunnerClipNames())
            if (adapter->m_States.find(n) == adapter->m_States.end())
                if (auto clip = ClipLibrary::Find(n)) adapter->AddClip(clip, n);

    // Hands the parts to CharacterModel by searching for the names used in Build. Parts that
    // aren't found, such as the guard's missing power-ups, leave most of these fields as they
    // were.
    if (auto* model = root->GetComponent<CharacterModel>()) {
        Transform* t = root->transform();
        auto bone = [&](int b) { return t->FindDeep(CharacterRig::Name(b)); };
        if (bodyGo) model->currentRender = bodyGo->GetComponent<SkinnedMeshRenderer>();
        model->headJoint = bone(CharacterRig::Head);
        // The right foot stands for both.
        model->footJoint = bone(CharacterRig::RFoot);
        model->rightHand = bone(CharacterRig::RHand);
        if (Transform* s = t->FindDeep("SuperShoe L")) model->leftShoeInstance = s->gameObject();
        if (Transform* s = t->FindDeep("SuperShoe R")) model->rightShoeInstance = s->gameObject();
        if (Transform* m = t->FindDeep("CoinMagnet")) model->meshCoinMagnet = m->GetComponent<MeshRenderer>();
        if (Transform* p = t->FindDeep(CharacterRig::FlypackBone)) {
            model->animFlypack = p->GetComponent<Animation>();
            // Emptied first so that a model wired before doesn't list its renderers twice.
            model->meshFlypack.clear();
            for (MeshRenderer* r : p->gameObject()->GetComponentsInChildren<MeshRenderer>(true))
                model->meshFlypack.push_back(r);
        }
        if (Transform* c = t->FindDeep(CharacterRig::FlypackCloud)) model->flypackCloudPosition = c;
        if (Transform* s = t->Find("Shadow")) model->shadow = s->GetComponent<MeshRenderer>();
        if (Transform* s = t->Find("BlobShadow")) model->meshBlobShadow = s->GetComponent<MeshRenderer>();
        if (Transform* r = t->Find(CharacterRig::RaftBone)) model->raftRoot = r;
        // An adapter assigned beforehand is kept.
        if (!model->characterAnimation)
            model->characterAnimation = root->GetComponent<Framework::AnimationProxy::AnimatorAdapter>();
    }
}

// ---- the dog ----

namespace {

using D = DogRigBuilder;
constexpr int DHips = D::Hips, DChest = D::Chest, DNeck = D::Neck, DHead = D::Head, DTail = D::Tail, DFL = D::FLLeg,
              DFR = D::FRLeg, DBL = D::BLLeg, DBR = D::BRLeg, DogBoneCount = D::BoneCount;

// Parents come before children here as well. Each paw must follow its leg directly, because the
// body builder reaches it as leg + 1.
const BoneInfo kDogBones[DogBoneCount] = {
    {"Dog Hips", -1, {0, 0.42f, -0.2f}},     {"Dog Chest", DHips, {0, 0.02f, 0.36f}},
    {"Dog Neck", DChest, {0, 0.06f, 0.12f}}, {"Dog Head", DNeck, {0, 0.12f, 0.05f}},
    {"Dog Tail", DHips, {0, 0.06f, -0.1f}},  {"Dog FL Leg", DChest, {-0.09f, -0.06f, 0.02f}},
    {"Dog FL Paw", DFL, {0, -0.19f, 0}},     {"Dog FR Leg", DChest, {0.09f, -0.06f, 0.02f}},
    {"Dog FR Paw", DFR, {0, -0.19f, 0}},     {"Dog BL Leg", DHips, {-0.09f, -0.05f, 0}},
    {"Dog BL Paw", DBL, {0, -0.2f, 0}},      {"Dog BR Leg", DHips, {0.09f, -0.05f, 0}},
    {"Dog BR Paw", DBR, {0, -0.2f, 0}},
};

// The same sum as for the runner, over the dog's table. The head comes to y 0.42 + 0.02 + 0.06 +
// 0.12 = 0.62 and z -0.2 + 0.36 + 0.12 + 0.05 = 0.33 metres, times k.
Vector3 dogRestToRoot(int bone) {
    Vector3 p;
    for (int b = bone; b >= 0; b = kDogBones[b].parent)
        p = p + kDogBones[b].rest * k;
    return p;
}

} // namespace

// Paths start below the dog's root, for example "Dog Hips/Dog Chest/Dog FL Leg/Dog FL Paw". An
// index out of range gives the static empty string.
const std::string& DogRigBuilder::Path(int bone) {
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> out(DogBoneCount);
        for (int b = 0; b < DogBoneCount; ++b) {
            std::string p = kDogBones[b].name;
            for (int q = kDogBones[b].parent; q >= 0; q = kDogBones[q].parent)
                p = std::string(kDogBones[q].name) + "/" + p;
            out[b] = p;
        }
        return out;
    }();
    static const std::string none;
    return bone >= 0 && bone < DogBoneCount ? paths[bone] : none;
}

Vector3 DogRigBuilder::RestPosition(int bone) {
    return bone >= 0 && bone < DogBoneCount ? kDogBones[bone].rest * k : Vector3();
}

void DogRigBuilder::describe(Fields& f) {
    f("fur", fur)("patch", patch);
}

void DogRigBuilder::Awake() {
    CharacterClips::EnsureRegistered();
    GameObject* root = gameObject();
    // The hips show whether the model is already built. The clips further down are checked in
    // either case.
    if (!root->transform()->Find(kDogBones[DHips].name)) {
        std::vector<GameObject*> bones(DogBoneCount, nullptr);
        for (int b = 0; b < DogBoneCount; ++b) {
            GameObject* parent = kDogBones[b].parent < 0 ? root : bones[kDogBones[b].parent];
            bones[b] = child(parent, kDogBones[b].name, kDogBones[b].rest * k);
        }
        PartMesh p;
        const Color dark = shade(fur, 0.7f), black(0.08f, 0.07f, 0.07f, 1), collar(0.85f, 0.15f, 0.12f, 1);
        // Capsules stand along y, so the trunk parts are turned 90 degrees to lie along z. The hip
        // and chest capsules overlap to close the gap between the two bones.
        p.Capsule(DHips, {0, 0.01f, 0.08f}, 0.11f, 0.32f, fur, E(90, 0, 0));
        p.Capsule(DChest, {0, 0, -0.06f}, 0.125f, 0.3f, fur, E(90, 0, 0));
        p.Sphere(DChest, {0, -0.04f, 0.06f}, {0.09f, 0.09f, 0.08f}, patch);
        p.Capsule(DNeck, {0, 0.05f, 0.02f}, 0.07f, 0.16f, fur, E(-35, 0, 0));
        p.Cylinder(DNeck, {0, 0.03f, 0.01f}, 0.075f, 0.03f, collar, E(-35, 0, 0));
        p.Sphere(DHead, {0, 0.03f, 0}, {0.1f, 0.09f, 0.11f}, fur);
        p.RoundBox(DHead, {0, -0.005f, 0.11f}, {0.085f, 0.07f, 0.12f}, 0.03f, patch);
        p.Sphere(DHead, {0, 0.02f, 0.175f}, {0.025f, 0.02f, 0.018f}, black);
        for (float s : {-1.0f, 1.0f}) {
            p.Sphere(DHead, {s * 0.045f, 0.065f, 0.085f}, {0.016f, 0.018f, 0.012f}, black);
            p.RoundBox(DHead, {s * 0.085f, 0.02f, -0.02f}, {0.03f, 0.12f, 0.07f}, 0.014f, dark, E(0, 0, s * -15));
        }
        p.Capsule(DTail, {0, 0.09f, -0.05f}, 0.025f, 0.22f, fur, E(-40, 0, 0));
        // The lower segment and the foot hang on the paw bone, the next index after the leg.
        for (int leg : {DFL, DFR, DBL, DBR}) {
            p.Limb(leg, 0.038f, 0.18f, fur);
            p.Limb(leg + 1, 0.032f, 0.16f, fur);
            p.Sphere(leg + 1, {0, -0.18f, 0.02f}, {0.04f, 0.028f, 0.05f}, patch);
        }
        auto mesh = p.Skinned("dog", DogBoneCount, dogRestToRoot);
        GameObject* bodyGo = child(root, "Body");
        auto* skin = bodyGo->AddComponent<SkinnedMeshRenderer>();
        skin->sharedMesh = mesh;
        for (GameObject* b : bones)
            skin->bones.push_back(b->transform());
        skin->SetSharedMaterial(ModelMaterials::VertexLit());
        GameObject* shadow = child(root, "Shadow", {0, 0.05f, 0});
        // Longer than wide, 0.8 against 0.5, to suit the dog's body; the runner's shadow is
        // square.
        meshObject(shadow, Mesh::Plane({0.5f * k, 0.8f * k}, 1), ModelMaterials::Shadow());
    }
    if (auto* anim = root->GetComponent<Animation>()) {
        // Asking by name first avoids adding a clip the component already has.
        for (const auto& c : CharacterClips::DogClips())
            if (!anim->GetClip(c->name)) anim->AddClip(c);
        // A clip chosen beforehand is kept; otherwise the dog runs.
        if (!anim->clip) anim->clip = anim->GetClip("Guard_run");
    }
}

// ---- boards ----

void BoardModelBuilder::describe(Fields& f) {
    f("design", design);
}

std::shared_ptr<engine::Mesh> BoardModelBuilder::BuildMesh(Helmets::HelmType type) {
    PartMesh p;
    Color deck(0.95f, 0.45f, 0.1f, 1), stripe(1, 1, 1, 1), under(0.15f, 0.15f, 0.18f, 1), glow(0.3f, 0.9f, 1, 1);
    float width = 0.42f, length = 1.3f;
    switch (type) {
    case Helmets::HelmType::bouncer:
        deck = Color(0.25f, 0.75f, 0.25f, 1), stripe = Color(1, 0.9f, 0.2f, 1), glow = Color(0.8f, 1, 0.3f, 1);
        break;
    case Helmets::HelmType::snowhelm:
        deck = Color(0.9f, 0.95f, 1, 1), stripe = Color(0.2f, 0.5f, 0.95f, 1), glow = Color(0.6f, 0.85f, 1, 1);
        length = 1.45f, width = 0.38f;
        break;
    case Helmets::HelmType::miami:
        deck = Color(1, 0.4f, 0.7f, 1), stripe = Color(0.2f, 0.9f, 0.85f, 1), glow = Color(1, 0.6f, 0.9f, 1);
        break;
    case Helmets::HelmType::monster:
        deck = Color(0.45f, 0.2f, 0.6f, 1), stripe = Color(0.6f, 1, 0.2f, 1), glow = Color(0.6f, 1, 0.3f, 1);
        width = 0.48f;
        break;
    case Helmets::HelmType::rome:
        deck = Color(0.85f, 0.68f, 0.2f, 1), stripe = Color(0.7f, 0.1f, 0.1f, 1), glow = Color(1, 0.85f, 0.4f, 1);
        break;
    case Helmets::HelmType::star:
        deck = Color(0.15f, 0.2f, 0.55f, 1), stripe = Color(1, 0.95f, 0.4f, 1), glow = Color(1, 1, 0.6f, 1);
        break;
    default:
        break;
    }
    const float half = length * 0.5f;
    // The flat part covers 78% of the length and the raised ends overlap it. At 1.3 it ends at
    // 0.507 from the middle, while each end piece is centred at 0.55 and reaches back to about
    // 0.44.
    p.RoundBox(-1, {0, 0.05f, 0}, {width, 0.05f, length * 0.78f}, 0.024f, deck);
    for (float s : {-1.0f, 1.0f}) {
        // Kicked-up nose and tail.
        p.RoundBox(-1, {0, 0.075f, s * (half - 0.1f)}, {width * 0.96f, 0.05f, 0.24f}, 0.024f, deck, E(s * -18, 0, 0));
        p.Box(-1, {0, 0.08f, s * 0.25f}, {width * 0.9f, 0.006f, 0.06f}, stripe);
        // Hover pads underneath.
        p.Cylinder(-1, {0, 0.01f, s * 0.32f}, 0.11f, 0.04f, under, E(0, 0, 0), 16);
        p.Cylinder(-1, {0, -0.012f, s * 0.32f}, 0.085f, 0.01f, glow, E(0, 0, 0), 16);
    }
    // Its top lies at 0.082, just above the deck at 0.075 and below the cross stripes at 0.083, so
    // no two faces share a plane where they cross.
    p.Box(-1, {0, 0.079f, 0}, {0.06f, 0.006f, length * 0.7f}, stripe);
    switch (type) {
    case Helmets::HelmType::bouncer:
        for (float z : {-0.15f, 0.15f})
            p.Cylinder(-1, {0, -0.03f, z}, 0.05f, 0.07f, Color(0.85f, 0.85f, 0.9f, 1));
        break;
    case Helmets::HelmType::monster:
        for (float s : {-1.0f, 1.0f}) {
            p.Sphere(-1, {s * 0.1f, 0.13f, half - 0.12f}, {0.05f, 0.05f, 0.05f}, Color(1, 1, 1, 1));
            p.Sphere(-1, {s * 0.1f, 0.15f, half - 0.09f}, {0.022f, 0.022f, 0.022f}, Color(0.05f, 0.05f, 0.05f, 1));
        }
        // Five teeth along the nose, from x -0.16 to 0.16 in steps of 0.08.
        for (int i = 0; i < 5; ++i)
            p.Cone(-1, {-0.16f + i * 0.08f, 0.04f, half - 0.02f}, 0.025f, 0.06f, Color(1, 1, 1, 1), E(180, 0, 0));
        break;
    case Helmets::HelmType::star:
        // Four flat spots zigzag along the deck: x switches between -0.1 and 0.1 while z goes
        // -0.35, -0.12, 0.11, 0.34.
        for (int i = 0; i < 4; ++i)
            p.Sphere(-1, {(i % 2 ? 0.1f : -0.1f), 0.082f, -0.35f + i * 0.23f}, {0.04f, 0.008f, 0.04f}, stripe);
        break;
    case Helmets::HelmType::rome:
        // The wheels sit just outside the edges, at x 0.42 / 2 + 0.02 = 0.23 on either side,
        // turned so that their axles point sideways.
        for (float s : {-1.0f, 1.0f})
            p.Cylinder(-1, {s * (width * 0.5f + 0.02f), 0.05f, 0}, 0.09f, 0.03f, stripe, E(0, 0, 90), 16);
        break;
    case Helmets::HelmType::snowhelm:
        p.RoundBox(-1, {0, 0.12f, half + 0.02f}, {width * 0.9f, 0.04f, 0.12f}, 0.018f, stripe, E(-45, 0, 0));
        break;
    default:
        break;
    }
    return p.Finish("board");
}

// Boards are built whenever the runner takes one mid-run: each design's deck is made once per process, like the
// world's models, and shared (nothing changes a deck's mesh).
std::shared_ptr<engine::Mesh> BoardModelBuilder::DeckMesh(Helmets::HelmType type) {
    static std::map<Helmets::HelmType, std::shared_ptr<engine::Mesh>> made;
    // The lookup adds an empty pointer for a new design, which the next line fills. References
    // into a std::map stay valid when other designs are added.
    std::shared_ptr<engine::Mesh>& mesh = made[type];
    if (!mesh) mesh = BuildMesh(type);
    return mesh;
}

void BoardModelBuilder::Awake() {
    CharacterClips::EnsureRegistered();
    GameObject* root = gameObject();
    Transform* deck = root->transform()->Find("Deck");
    // A deck object that is already there is reused, so a copied board doesn't get a second one;
    // the mesh is added only where it is missing.
    if (!deck) deck = child(root, "Deck")->transform();
    if (!deck->GetComponent<MeshFilter>())
        meshObject(deck->gameObject(), DeckMesh(design), ModelMaterials::VertexLit());
    if (auto* anim = root->GetComponent<Animation>()) {
        for (const auto& c : CharacterClips::BoardClips())
            if (!anim->GetClip(c->name)) anim->AddClip(c);
        // Gives the board its running clip unless another was chosen.
        if (!anim->clip) anim->clip = anim->GetClip("h_run");
    }
}

// ---- raft ----

void RaftModelBuilder::describe(Fields&) {}

// Made on first use and shared by the rafts, like the boards' decks. The builder has no design
// fields, so one mesh is enough.
const std::shared_ptr<engine::Mesh>& RaftModelBuilder::PlankMesh() {
    static const std::shared_ptr<engine::Mesh> mesh = [] {
        PartMesh p;
        const Color wood(0.6f, 0.4f, 0.22f, 1), rope(0.85f, 0.75f, 0.5f, 1), sail(0.95f, 0.92f, 0.85f, 1);
        // Numbered logs need no spacing field
        for (int i = 0; i < 6; ++i)
            p.Cylinder(-1, {-0.5f + i * 0.2f, 0.06f, 0}, 0.09f, 1.9f, shade(wood, 0.9f + (i % 2) * 0.15f), E(90, 0, 0));
        for (float z : {-0.7f, 0.0f, 0.7f})
            p.Box(-1, {0, 0.13f, z}, {1.25f, 0.03f, 0.05f}, rope);
        // The mast stands towards the back, and the sail hangs 0.05 in front of it.
        p.Cylinder(-1, {0, 0.7f, -0.55f}, 0.03f, 1.2f, wood);
        p.Box(-1, {0, 0.8f, -0.5f}, {0.7f, 0.6f, 0.01f}, sail);
        return p.Finish("raft");
    }();
    return mesh;
}

void RaftModelBuilder::Awake() {
    GameObject* root = gameObject();
    // A copy already has its planks, so there is nothing left to do.
    if (root->transform()->Find("Planks")) return;
    meshObject(child(root, "Planks"), PlankMesh(), ModelMaterials::VertexLit());
}
