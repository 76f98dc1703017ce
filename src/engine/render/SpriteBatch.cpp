#include "engine/render/SpriteBatch.h"

#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

#include <algorithm>

namespace engine {

void SpriteBatch::Clear() {
    quads_.clear();
    dirty_ = true;
}

void SpriteBatch::AddQuad(const SpriteVertex corners[4], std::shared_ptr<Texture2D> texture, int order,
                          const Rect* clip, BlendMode blend, std::shared_ptr<Material> material) {
    Quad q;
    for (int i = 0; i < 4; ++i)
        q.v[i] = corners[i];
    // No clip: a rectangle far larger than any screen.
    q.clip = clip ? Vector4{clip->x, clip->y, clip->xMax(), clip->yMax()} : Vector4{-1e7f, -1e7f, 1e7f, 1e7f};
    q.order = order;
    q.seq = quads_.size();
    q.texture = texture ? std::move(texture) : Texture2D::white();
    q.material = std::move(material);
    q.blend = blend;
    quads_.push_back(std::move(q));
    dirty_ = true;
}

namespace {
template <class T> std::shared_ptr<T> handleOf(T* p) {
    if (!p) return nullptr;
    // An asset that is not held by a shared handle cannot be kept alive by the batch; it draws as white.
    return p->weak_from_this().lock();
}
} // namespace

void SpriteBatch::AddQuad(const SpriteVertex corners[4], Texture2D* texture, int order, const Rect* clip,
                          BlendMode blend, Material* material) {
    AddQuad(corners, handleOf(texture), order, clip, blend, handleOf(material));
}

void SpriteBatch::AddQuads(const SpriteVertex* corners, size_t quadCount, Texture2D* texture, int order,
                           const Rect* clip, BlendMode blend, Material* material) {
    auto tex = handleOf(texture);
    auto mat = handleOf(material);
    for (size_t q = 0; q < quadCount; ++q)
        AddQuad(corners + q * 4, tex, order, clip, blend, mat);
}

void SpriteBatch::AddRect(Rect r, Color color, std::shared_ptr<Texture2D> texture, Rect uv, int order,
                          const Rect* clip) {
    SpriteVertex v[4] = {
        {{r.x, r.y}, {uv.x, uv.y}, color},
        {{r.x, r.yMax()}, {uv.x, uv.yMax()}, color},
        {{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, color},
        {{r.xMax(), r.y}, {uv.xMax(), uv.y}, color},
    };
    AddQuad(v, std::move(texture), order, clip);
}

const SpriteBatch::Built& SpriteBatch::Build() {
    if (!dirty_) return built_;
    dirty_ = false;
    std::vector<const Quad*>& sorted = sorted_;
    sorted.clear();
    for (auto& q : quads_)
        sorted.push_back(&q);
    // The quads sit in one array in the order they came, so the address breaks ties as a stable sort would
    // (without the buffer stable_sort takes from the heap every frame).
    std::sort(sorted.begin(), sorted.end(), [](const Quad* a, const Quad* b) {
        if (a->order != b->order) return a->order < b->order;
        return a < b;
    });
    built_.vertices.clear();
    built_.clips.clear();
    built_.batches.clear();
    for (const Quad* q : sorted) {
        if (built_.batches.empty() || built_.batches.back().texture != q->texture ||
            built_.batches.back().material != q->material || built_.batches.back().blend != q->blend)
            built_.batches.push_back({q->texture, q->material, q->blend, built_.clips.size(), 0});
        built_.batches.back().quadCount++;
        built_.vertices.insert(built_.vertices.end(), q->v, q->v + 4);
        built_.clips.push_back(q->clip);
    }
    return built_;
}

} // namespace engine
