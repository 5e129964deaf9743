#include "platform/physics/physics_world.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/assert.h"
#include "platform/physics/physics_world_internal.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_poses.h"

namespace dg {

namespace {

// A collider covering more grid cells than this is kept out of the grid and tested against
// everything (long border pieces, huge floors).
constexpr int64_t MAX_CELLS_PER_PROXY = 32;

// Reading poses and placing them in cells is done per collider, each on its own: with many
// colliders the work is shared with the job workers (the step runs on the main thread, and
// each collider writes only its own proxy), a few are read on the calling thread.
constexpr size_t PARALLEL_GRAIN = 1024;
// The pair search is split into this many ranges of buckets of about equal entries: more
// than the threads, as crowded buckets cost far more than sparse ones.
constexpr size_t PAIR_RANGES = 16;
// How many colliders ahead the pose reads fetch the memory they will need.
constexpr size_t FETCH_AHEAD = 6;
// Steps in a row with fewer than half as many colliders as the lists have room for, after
// which the room is given back (ten seconds: the peak of a level's loading, not a lull).
constexpr int ROOMY_STEPS_BEFORE_REFIT = 600;
// The grid is filled by at most this many chunks of colliders at once (one per thread).
constexpr size_t GRID_CHUNKS = 16;
// Rows written one at a time between two queries, past which they are all read again.
constexpr size_t MOVED_ROWS_LIMIT = 4096;
// How many colliders ahead the grid's fill fetches the places their entries will go.
constexpr size_t GRID_FETCH_AHEAD = 16;

template <class Fn>
void ForEachIndex(size_t n, Fn&& fn) {
    if (n < 2 * PARALLEL_GRAIN) {
        for (size_t i = 0; i < n; ++i)
            fn(i);
        return;
    }
    tbb::parallel_for(tbb::blocked_range<size_t>(0, n, PARALLEL_GRAIN),
                      [&](const tbb::blocked_range<size_t>& range) {
                          for (size_t i = range.begin(); i != range.end(); ++i)
                              fn(i);
                      });
}

// Sized to n. The lists of colliders and contacts follow counts that a game grows to its peak
// and keeps near it: grown by an eighth over what is needed, not doubled. (The lists per
// bucket do double: the crowd's rectangle, and so the bucket count, swings as it moves.)
template <class T>
void GrowTo(std::vector<T>& list, size_t n) {
    if (list.capacity() < n) list.reserve(n + n / 8);
    list.resize(n);
}

// Its room brought down to `room` (at least its size), when it holds much more.
template <class T>
void Refit(std::vector<T>& list, size_t room) {
    room = std::max(room, list.size());
    if (list.capacity() <= room + room / 4) return;
    std::vector<T> fitted;
    fitted.reserve(room);
    fitted.assign(list.begin(), list.end());
    list.swap(fitted);
}

// The room for a list of `size` now, when what it follows counts `used` now and rose to `peak`
// in the last steps: as much more as that peak, and an eighth.
size_t RoomFor(size_t size, size_t used, size_t peak) {
    const size_t scaled = used == 0 ? size : size * peak / used;
    return scaled + scaled / 8;
}

// Fetches the cache lines of the bytes [from, to) (a few lines at most).
void FetchBytes(const void* from, const void* to) {
    const auto* p = static_cast<const char*>(from);
    const auto* end = static_cast<const char*>(to);
    for (; p < end; p += 64)
        __builtin_prefetch(p);
    __builtin_prefetch(end - 1);
}

// Fetches the cache line at p, to be written: owned at once, not shared first and then taken
// over at the store (PREFETCHW is a no-op where it is not known; the build targets plain
// x86-64, where __builtin_prefetch(p, 1) gives a prefetch for reading).
void FetchForWriting(const void* p) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    asm volatile("prefetchw %0" : : "m"(*static_cast<const char*>(p)));
#else
    __builtin_prefetch(p, 1);
#endif
}

// The bucket of each cell of a collider, from its first cell (cx, cz) and the steps (dx, dz)
// from there, while the grid is built. Laid out row by row, every such cell is inside the
// rectangle (it is theirs): one step along x is the next bucket, one along z a row further.
struct DenseCells {
    int x0, z0;
    uint32_t width;
    uint32_t First(int cx, int cz) const {
        return static_cast<uint32_t>(cz - z0) * width + static_cast<uint32_t>(cx - x0);
    }
    uint32_t At(uint32_t first, int, int, int dx, int dz) const {
        return first + static_cast<uint32_t>(dz) * width + static_cast<uint32_t>(dx);
    }
};
// Hashed, each cell is hashed on its own.
template <class Map>
struct HashedCellsOf {
    Map map;
    uint32_t First(int cx, int cz) const { return map.Bucket(cx, cz); }
    uint32_t At(uint32_t, int cx, int cz, int dx, int dz) const {
        return map.Bucket(cx + dx, cz + dz);
    }
};

// Calls fn(part) for each of a few parts of a pass, each a task of its own; one part runs on
// the calling thread.
template <class Fn>
void ForEachPart(size_t parts, Fn&& fn) {
    if (parts == 1) return fn(size_t{0});
    tbb::parallel_for(tbb::blocked_range<size_t>(0, parts, 1),
                      [&](const tbb::blocked_range<size_t>& range) {
                          for (size_t part = range.begin(); part != range.end(); ++part)
                              fn(part);
                      });
}

// --- shape tests ----------------------------------------------------------------------------

struct Obb {
    Vector3 c;
    Vector3 u[3];
    float e[3];
};

Obb ToObb(const WorldShape& s) {
    return {s.center,
            {s.rotation * Vector3::Right(), s.rotation * Vector3::Up(),
             s.rotation * Vector3::Forward()},
            {s.halfExtents.x, s.halfExtents.y, s.halfExtents.z}};
}

// Normal (when asked) points from the first shape toward the second.
bool SphereSphere(Vector3 ca, float ra, Vector3 cb, float rb, Vector3* normal, float* depth) {
    const Vector3 d = cb - ca;
    const float sum = ra + rb;
    const float dist2 = d.SqrMagnitude();
    if (dist2 > sum * sum) return false;
    if (normal) {
        const float dist = std::sqrt(dist2);
        *normal = dist > 1e-6f ? d / dist : Vector3::Right();
        *depth = sum - dist;
    }
    return true;
}

bool SphereBox(Vector3 center, float r, const Obb& box, Vector3* normal, float* depth) {
    const Vector3 d = center - box.c;
    float local[3], diff[3];
    float dist2 = 0.0f;
    for (int i = 0; i < 3; ++i) {
        local[i] = Vector3::Dot(d, box.u[i]);
        const float clamped = std::clamp(local[i], -box.e[i], box.e[i]);
        diff[i] = local[i] - clamped;
        dist2 += diff[i] * diff[i];
    }
    if (dist2 > r * r) return false;
    if (!normal) return true;
    Vector3 n;
    if (dist2 > 1e-12f) {
        const float dist = std::sqrt(dist2);
        n = (box.u[0] * diff[0] + box.u[1] * diff[1] + box.u[2] * diff[2]) * (-1.0f / dist);
        *depth = r - dist;
    } else {
        // Centre inside the box: leave through the nearest face.
        int k = 0;
        float best = box.e[0] - Mathf::Abs(local[0]);
        for (int i = 1; i < 3; ++i) {
            const float gap = box.e[i] - Mathf::Abs(local[i]);
            if (gap < best) {
                best = gap;
                k = i;
            }
        }
        n = box.u[k] * (local[k] >= 0.0f ? -1.0f : 1.0f);
        *depth = r + best;
    }
    *normal = n;
    return true;
}

// Separating axis test over the 15 axes of two oriented boxes.
bool BoxBox(const Obb& a, const Obb& b, Vector3* normal, float* depth) {
    const Vector3 d = b.c - a.c;
    float best = Mathf::INF;
    Vector3 bestAxis = Vector3::Right();
    auto separated = [&](Vector3 axis) {
        const float len2 = axis.SqrMagnitude();
        if (len2 < 1e-8f) return false;  // parallel edges: covered by the face axes
        axis = axis / std::sqrt(len2);
        float ra = 0.0f, rb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            ra += a.e[i] * Mathf::Abs(Vector3::Dot(a.u[i], axis));
            rb += b.e[i] * Mathf::Abs(Vector3::Dot(b.u[i], axis));
        }
        const float dist = Vector3::Dot(d, axis);
        const float overlap = ra + rb - Mathf::Abs(dist);
        if (overlap < 0.0f) return true;
        if (overlap < best) {
            best = overlap;
            bestAxis = dist < 0.0f ? -axis : axis;
        }
        return false;
    };
    for (int i = 0; i < 3; ++i) {
        if (separated(a.u[i]) || separated(b.u[i])) return false;
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (separated(Vector3::Cross(a.u[i], b.u[j]))) return false;
        }
    }
    if (normal) {
        *normal = bestAxis;
        *depth = best;
    }
    return true;
}

bool Overlap(const WorldShape& a, const WorldShape& b, Vector3* normal = nullptr,
             float* depth = nullptr) {
    using K = WorldShape::Kind;
    if (a.kind == K::Sphere && b.kind == K::Sphere) {
        return SphereSphere(a.center, a.radius, b.center, b.radius, normal, depth);
    }
    if (a.kind == K::Sphere) return SphereBox(a.center, a.radius, ToObb(b), normal, depth);
    if (b.kind == K::Sphere) {
        if (!SphereBox(b.center, b.radius, ToObb(a), normal, depth)) return false;
        if (normal) *normal = -*normal;
        return true;
    }
    return BoxBox(ToObb(a), ToObb(b), normal, depth);
}

// Entering hits only: a ray starting inside a shape does not hit it.
bool RayShape(const Ray& ray, const WorldShape& s, float maxDistance, RaycastHit& hit) {
    if (s.kind == WorldShape::Kind::Sphere) {
        const Vector3 m = ray.origin - s.center;
        const float b = Vector3::Dot(m, ray.direction);
        const float c = m.SqrMagnitude() - s.radius * s.radius;
        if (c <= 0.0f || b > 0.0f) return false;
        const float disc = b * b - c;
        if (disc < 0.0f) return false;
        const float t = -b - std::sqrt(disc);
        if (t > maxDistance) return false;
        hit.distance = std::max(t, 0.0f);
        hit.point = ray.GetPoint(hit.distance);
        hit.normal = (hit.point - s.center).Normalized();
        return true;
    }
    const Obb box = ToObb(s);
    const Vector3 m = ray.origin - box.c;
    float tMin = -Mathf::INF, tMax = Mathf::INF;
    int axis = -1;
    float side = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float o = Vector3::Dot(m, box.u[i]);
        const float dir = Vector3::Dot(ray.direction, box.u[i]);
        if (Mathf::Abs(dir) < 1e-9f) {
            if (Mathf::Abs(o) > box.e[i]) return false;
            continue;
        }
        float t1 = (-box.e[i] - o) / dir;
        float t2 = (box.e[i] - o) / dir;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tMin) {
            tMin = t1;
            axis = i;
            side = dir > 0.0f ? -1.0f : 1.0f;
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return false;
    }
    if (axis < 0 || tMin < 0.0f || tMin > maxDistance) return false;
    hit.distance = tMin;
    hit.point = ray.GetPoint(tMin);
    hit.normal = box.u[axis] * side;
    return true;
}

// Slab test of a ray against world bounds, up to maxDistance.
bool RayBounds(const Ray& ray, const Bounds& b, float maxDistance) {
    float tMin = 0.0f, tMax = maxDistance;
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float lo[3] = {b.min.x, b.min.y, b.min.z};
    const float hi[3] = {b.max.x, b.max.y, b.max.z};
    for (int i = 0; i < 3; ++i) {
        if (Mathf::Abs(d[i]) < 1e-9f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i];
        float t2 = (hi[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return false;
    }
    return true;
}

// Rounded down by hand: without SSE4.1, std::floor is a library call, and every collider
// asks for four on every step. Far-off values (and NaN) are held at ±1e9.
int CellOf(float v, float inverseCell) {
    double c = static_cast<double>(v) * inverseCell;
    if (!(c > -1e9)) return -1000000000;
    if (c > 1e9) c = 1e9;
    const auto truncated = static_cast<int>(c);
    return truncated - (c < static_cast<double>(truncated) ? 1 : 0);
}

// CellOf of four values at once (every collider and row asks for four on every step), into
// out[0..3]: the same products in double, held and rounded down the same way.
void CellsOf(float a, float b, float c, float d, float inverseCell, int* out) {
#if defined(__SSE2__)
    const __m128d inv = _mm_set1_pd(static_cast<double>(inverseCell));
    const __m128d low = _mm_set1_pd(-1e9), high = _mm_set1_pd(1e9);
    const auto cells = [&](float x, float z) {
        __m128d v = _mm_mul_pd(_mm_set_pd(static_cast<double>(z), static_cast<double>(x)), inv);
        // MAXPD gives its second operand when either is NaN: NaN is held at -1e9, as below.
        v = _mm_min_pd(_mm_max_pd(v, low), high);
        const __m128i truncated = _mm_cvttpd_epi32(v);
        const __m128d above = _mm_cmplt_pd(v, _mm_cvtepi32_pd(truncated));
        // The lanes' masks (all ones: -1) moved to the two low ints, and added.
        const __m128i below = _mm_shuffle_epi32(_mm_castpd_si128(above), _MM_SHUFFLE(3, 3, 2, 0));
        return _mm_add_epi32(truncated, below);
    };
    const __m128i all = _mm_unpacklo_epi64(cells(a, b), cells(c, d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), all);
#else
    out[0] = CellOf(a, inverseCell);
    out[1] = CellOf(b, inverseCell);
    out[2] = CellOf(c, inverseCell);
    out[3] = CellOf(d, inverseCell);
#endif
}

bool Frozen(int32_t constraints, int32_t bit) {
    return (constraints & bit) != 0;
}

Vector3 FreezeAxes(Vector3 v, int32_t constraints, int32_t xBit, int32_t yBit, int32_t zBit) {
    if (Frozen(constraints, xBit)) v.x = 0.0f;
    if (Frozen(constraints, yBit)) v.y = 0.0f;
    if (Frozen(constraints, zBit)) v.z = 0.0f;
    return v;
}

Vector3 WithFrozenPosition(Vector3 v, int32_t c) {
    return FreezeAxes(v, c, FreezePositionX, FreezePositionY, FreezePositionZ);
}
Vector3 WithFrozenRotation(Vector3 v, int32_t c) {
    return FreezeAxes(v, c, FreezeRotationX, FreezeRotationY, FreezeRotationZ);
}

}  // namespace

// --- grid bounds ----------------------------------------------------------------------------

PhysicsWorld::Internal::GridBounds PhysicsWorld::Internal::EntryBounds(const Bounds& b) {
    return {{b.min.x, b.min.z, -b.max.x, -b.max.z}};
}

// Every value of `entry` is at most the matching one of `key` (a box's (max x, max z, -min x,
// -min z)): the two boxes overlap on x and z. NaN never overlaps.
bool PhysicsWorld::Internal::Within(const PhysicsWorld::Internal::GridBounds& entry,
                                    const PhysicsWorld::Internal::GridBounds& key) {
#if defined(__SSE2__)
    const __m128 e = _mm_load_ps(entry.v);
    const __m128 k = _mm_load_ps(key.v);
    return _mm_movemask_ps(_mm_cmple_ps(e, k)) == 0xF;
#else
    return (entry.v[0] <= key.v[0]) & (entry.v[1] <= key.v[1]) & (entry.v[2] <= key.v[2]) &
           (entry.v[3] <= key.v[3]);
#endif
}

PhysicsWorld::Internal::GridBounds PhysicsWorld::Internal::KeyOf(
    const PhysicsWorld::Internal::GridBounds& b) {
    return {{-b.v[2], -b.v[3], -b.v[0], -b.v[1]}};
}

// --- registration ---------------------------------------------------------------------------

PhysicsWorld::Internal::Internal(Scene& scene)
    : scene_(scene), settings_(scene.engine().physicsSettings()) {}

PhysicsWorld::Internal::~Internal() {
    for (const Member& m : members_) {
        Collider* c = m.collider;
        if (!c) continue;
        c->slot_ = -1;
        c->nextOnObject_ = nullptr;
        c->gameObject().firstCollider_ = nullptr;
    }
    // Blocks that outlive the world (a scene torn down world first) are left detached.
    for (TriggerRows* rows : blocks_) {
        if (!rows) continue;
        rows->world_ = nullptr;
        rows->block_ = -1;
        rows->enabled_ = 0;
        std::fill(rows->slots_.begin(), rows->slots_.end(), -1);
    }
    for (Rigidbody* b : bodies_) {
        if (b) b->slot_ = -1;
    }
}

// The scene calls OnEnable and OnDisable in turn, each once per change, so a collider or body
// never comes twice nor leaves without having come.
void PhysicsWorld::Internal::Register(Collider& c) {
    DG_ASSERT(c.slot_ < 0);
    c.slot_ = static_cast<int>(members_.size());
    c.stamp_ = nextStamp_++;
    c.cachedBodyKey_ = ~0ull;
    members_.push_back({&c, NO_BLOCK, shapeSlots_++});
    GameObject& owner = c.gameObject();
    c.nextOnObject_ = owner.firstCollider_;
    owner.firstCollider_ = &c;
    // Between steps a newcomer joins the proxies on the side, read by the next query; the
    // next step builds everything afresh.
    if (!stale_ && proxies_.size() + 1 == members_.size()) {
        Proxy& p = proxies_.emplace_back();
        p.collider = &c;
        p.stamp = c.stamp_;
        ProxyCells& r = cells_.emplace_back();
        r.displaced = true;
        r.gone = false;
        r.big = false;
        GrowTo(shapes_, shapeSlots_);
        stamps_.push_back(c.stamp_);
        added_.push_back(static_cast<uint32_t>(c.slot_));
    } else {
        stale_ = true;
    }
}

void PhysicsWorld::Internal::Unregister(Collider& c) {
    DG_ASSERT(c.slot_ >= 0 && members_[static_cast<size_t>(c.slot_)].collider == &c);
    const auto slot = static_cast<size_t>(c.slot_);
    members_[slot] = {nullptr, NO_BLOCK, 0};
    c.slot_ = -1;
    left_.push_back(c.stamp_);
    // Its proxy stays until the next step, hidden from queries.
    if (slot < proxies_.size() && proxies_[slot].collider == &c) {
        ProxyCells& r = cells_[slot];
        if (!r.displaced) displaced_.push_back(static_cast<uint32_t>(slot));  // its entries go
        r.displaced = true;
        r.gone = true;
        proxies_[slot].collider = nullptr;
    } else {
        stale_ = true;
    }
    Collider** link = &c.gameObject().firstCollider_;
    while (*link && *link != &c)
        link = &(*link)->nextOnObject_;
    DG_ASSERT(*link == &c);  // every registered collider is on its object's list
    *link = c.nextOnObject_;
    c.nextOnObject_ = nullptr;
    ++memberHoles_;
}

void PhysicsWorld::Internal::AddBlock(TriggerRows& rows) {
    if (freeBlocks_.empty()) {
        rows.block_ = static_cast<int32_t>(blocks_.size());
        blocks_.push_back(&rows);
        return;
    }
    rows.block_ = static_cast<int32_t>(freeBlocks_.back());
    freeBlocks_.pop_back();
    blocks_[static_cast<size_t>(rows.block_)] = &rows;
}

// Its rows leave as disabled ones do; no member names the block afterwards, so its place can
// be taken by the next block at once. Events of a dispatch under way keep the block itself:
// those are cleared, and the calls naming it dropped.
void PhysicsWorld::Internal::RemoveBlock(TriggerRows& rows) {
    DG_ASSERT(rows.block_ >= 0 && blocks_[static_cast<size_t>(rows.block_)] == &rows);
    for (uint32_t row = 0; row < rows.Capacity() && rows.enabled_ > 0; ++row) {
        if (rows.slots_[row] >= 0) Unregister(rows, row);
    }
    if (stepping_) {
        for (RowSides& sides : rowSides_) {
            if (sides.rowsA == &rows) sides.rowsA = nullptr;
            if (sides.rowsB == &rows) sides.rowsB = nullptr;
        }
    }
    blocks_[static_cast<size_t>(rows.block_)] = nullptr;
    freeBlocks_.push_back(static_cast<uint32_t>(rows.block_));
    rows.block_ = -1;
    rows.world_ = nullptr;
}

// As a collider's OnEnable: the same stamps, the same newcomer's proxy on the side.
void PhysicsWorld::Internal::Register(TriggerRows& rows, uint32_t row) {
    DG_ASSERT(rows.block_ >= 0 && rows.slots_[row] < 0);
    const uint32_t stamp = nextStamp_++;
    const auto slot = static_cast<uint32_t>(members_.size());
    rows.slots_[row] = static_cast<int32_t>(slot);
    rows.stamps_[row] = stamp;
    ++rows.enabled_;
    ++rowCount_;
    members_.push_back({nullptr, static_cast<uint32_t>(rows.block_), row});
    if (!stale_ && proxies_.size() + 1 == members_.size()) {
        Proxy& p = proxies_.emplace_back();
        p.stamp = stamp;
        p.flags = ROW;
        ProxyCells& r = cells_.emplace_back();
        r.displaced = true;
        r.gone = false;
        r.big = false;
        stamps_.push_back(stamp);
        added_.push_back(slot);
    } else {
        stale_ = true;
    }
}

void PhysicsWorld::Internal::Unregister(TriggerRows& rows, uint32_t row) {
    const auto slot = static_cast<size_t>(rows.slots_[row]);
    DG_ASSERT(rows.slots_[row] >= 0 && members_[slot].block == static_cast<uint32_t>(rows.block_) &&
              members_[slot].row == row);
    members_[slot] = {nullptr, NO_BLOCK, 0};
    rows.slots_[row] = -1;
    --rows.enabled_;
    --rowCount_;
    const uint32_t stamp = rows.stamps_[row];
    left_.push_back(stamp);
    if (slot < proxies_.size() && proxies_[slot].stamp == stamp && (proxies_[slot].flags & ROW)) {
        ProxyCells& r = cells_[slot];
        if (!r.displaced) displaced_.push_back(static_cast<uint32_t>(slot));
        r.displaced = true;
        r.gone = true;
    } else {
        stale_ = true;
    }
    ++memberHoles_;
}

// Read again by the next query, as a transform written through its setters.
void PhysicsWorld::Internal::NoteRowMoved(TriggerRows& rows, uint32_t row) {
    if (stale_) return;  // the next query reads everything anyway
    const auto slot = static_cast<uint32_t>(rows.slots_[row]);
    if (slot >= proxies_.size() || movedRows_.size() >= MOVED_ROWS_LIMIT) {
        stale_ = true;
        return;
    }
    movedRows_.push_back(slot);
}

void PhysicsWorld::Internal::Register(Rigidbody& b) {
    DG_ASSERT(b.slot_ < 0);
    b.slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
    b.transform().StampSubtree();  // the colliders below may belong to it now
}

void PhysicsWorld::Internal::Unregister(Rigidbody& b) {
    DG_ASSERT(b.slot_ >= 0 && bodies_[static_cast<size_t>(b.slot_)] == &b);
    bodies_[static_cast<size_t>(b.slot_)] = nullptr;
    b.slot_ = -1;
    b.corrected_ = false;
    ++bodyHoles_;
    b.transform().StampSubtree();
}

int PhysicsWorld::Internal::ColliderCount() const {
    return static_cast<int>(members_.size()) - memberHoles_ - static_cast<int>(rowCount_);
}
int PhysicsWorld::Internal::BodyCount() const {
    return static_cast<int>(bodies_.size()) - bodyHoles_;
}

// Finding the body means casting every component up the parent chain, so the answer is kept
// until a body comes or goes above the collider or its chain is re-parented (both give its
// transform a new hierarchy stamp).
Rigidbody* PhysicsWorld::Internal::BodyOf(Collider& c) {
    const uint64_t key = c.transform().HierarchyStamp();
    if (c.cachedBodyKey_ != key) {
        c.cachedBody_ = c.AttachedRigidbody();
        c.cachedBodyKey_ = key;
    }
    return c.cachedBody_;
}

// --- the step -------------------------------------------------------------------------------

void PhysicsWorld::Internal::Step(float dt, Vector3 gravity) {
    // A contact callback may query, never step: the step's lists are in use.
    DG_ASSERT(!stepping_);
    stepping_ = true;
    Integrate(dt, gravity);
    Sync();
    GatherPairs();
    Separate();
    MakeEvents();
    lastKeys_.swap(nextKeys_);
    lastTriggers_.swap(nextTriggers_);
    Dispatch();
    RefitIfRoomy();
    stepping_ = false;
}

// Lists keep their room (steady play allocates nothing), but a peak of colliders far above
// what followed (every pooled copy enabled while a level loads) is not kept for the rest of
// the game: once the steps have long needed less than half of it, it is brought down to the
// most they needed meanwhile, and an eighth. (The contact lists keep theirs: the contacts
// swing with the fight far more than the colliders do, and would grow again in play.)
bool PhysicsWorld::Internal::PeakWatch::Roomy(size_t used, size_t room) {
    if (room <= 2 * used + 2 * PARALLEL_GRAIN) {
        *this = {};
        return false;
    }
    peak = std::max(peak, used);
    return ++steps >= ROOMY_STEPS_BEFORE_REFIT;
}

void PhysicsWorld::Internal::RefitIfRoomy() {
    const size_t colliders = proxies_.size();
    if (colliderWatch_.Roomy(colliders, proxies_.capacity())) {
        const size_t peak = colliderWatch_.peak;
        colliderWatch_ = {};
        const auto refit = [&](auto& list) { Refit(list, RoomFor(list.size(), colliders, peak)); };
        refit(members_);
        refit(bodies_);
        refit(bodyWork_);
        refit(proxies_);
        refit(cells_);
        refit(shapes_);
        refit(stamps_);
        refit(halfWidths_);
        refit(gridSources_);
        refit(firstEntries_);
        refit(groupStart_);
        refit(grid_);
        refit(gridBounds_);
    }
}

void PhysicsWorld::Internal::Integrate(float dt, Vector3 gravity) {
    if (bodyHoles_ > 0) {
        std::erase(bodies_, nullptr);
        for (size_t i = 0; i < bodies_.size(); ++i)
            bodies_[i]->slot_ = static_cast<int>(i);
        bodyHoles_ = 0;
    }
    // Kinematic bodies that were not told to move (a crowd of them, moved by jobs) need no
    // trip to their transforms: they are sorted out in parallel (each writes only itself),
    // and the others are moved here in order (moving a transform tells the scene).
    GrowTo(bodyWork_, bodies_.size());
    ForEachIndex(bodies_.size(), [&](size_t i) {
        if (i + FETCH_AHEAD < bodies_.size()) {
            const Rigidbody* ahead = bodies_[i + FETCH_AHEAD];
            FetchBytes(&ahead->isKinematic, &ahead->hasMoveRotation_ + 1);
        }
        Rigidbody* b = bodies_[i];
        const bool idle = b->isKinematic && !b->hasMovePosition_ && !b->hasMoveRotation_;
        if (idle) b->force_ = b->torque_ = Vector3::Zero();
        bodyWork_[i] = idle ? 0 : 1;
    });
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (!bodyWork_[i]) continue;
        Rigidbody* b = bodies_[i];
        Transform& t = b->transform();
        if (b->hasMovePosition_) t.SetPosition(b->movePosition_);
        if (b->hasMoveRotation_) t.SetRotation(b->moveRotation_);
        b->hasMovePosition_ = b->hasMoveRotation_ = false;
        const Vector3 force = b->force_, torque = b->torque_;
        b->force_ = b->torque_ = Vector3::Zero();
        if (b->isKinematic) continue;

        Vector3 v = b->velocity + force * dt;
        if (b->useGravity) v += gravity * dt;
        if (b->drag > 0.0f) v *= 1.0f / (1.0f + b->drag * dt);
        v = WithFrozenPosition(v, b->constraints);
        Vector3 w = b->angularVelocity + torque * dt;
        if (b->angularDrag > 0.0f) w *= 1.0f / (1.0f + b->angularDrag * dt);
        w = WithFrozenRotation(w, b->constraints);
        b->velocity = v;
        b->angularVelocity = w;

        if (v != Vector3::Zero()) t.SetPosition(t.Position() + v * dt);
        const float speed = w.Magnitude();
        if (speed > 0.0f) {
            const Quaternion turn = Quaternion::AngleAxis(speed * dt * Mathf::RAD2_DEG, w / speed);
            t.SetRotation((turn * t.Rotation()).Normalized());
        }
    }
}

// A query reads the poses as they are now. After a step the jobs have moved everything and
// the grid is built again; between two queries usually only a few transforms were written
// (a knock-back, a module turning), and only their colliders are read again.
void PhysicsWorld::Internal::SyncIfStale() {
    if (stale_ || syncedBulkVersion_ != detail::ScenePoses::BulkPoseVersion(scene_)) {
        Sync();
        return;
    }
    for (uint32_t index : added_) {
        if (cells_[index].gone) continue;  // came and went between two queries
        FillMember(index);
        PlaceProxy(index);
        displaced_.push_back(index);
    }
    added_.clear();
    for (uint32_t index : movedRows_) {
        if (!cells_[index].gone) RefreshProxy(index);
    }
    movedRows_.clear();
    RefreshMoved();
}

void PhysicsWorld::Internal::RefreshMoved() {
    for (const Transform* t : detail::ScenePoses::MovedTransforms(scene_))
        RefreshSubtree(*t);
    detail::ScenePoses::ForgetMoved(scene_);
}

void PhysicsWorld::Internal::RefreshSubtree(const Transform& t) {
    for (Collider* c = t.gameObject().firstCollider_; c; c = c->nextOnObject_) {
        // Not stale: every collider in the world has its proxy, newcomers included.
        const auto slot = static_cast<uint32_t>(c->slot_);
        DG_ASSERT(slot < proxies_.size() && proxies_[slot].collider == c);
        RefreshProxy(slot);
    }
    for (const Transform* child : t.Children())
        RefreshSubtree(*child);
}

void PhysicsWorld::Internal::RefreshProxy(uint32_t index) {
    const Proxy& p = proxies_[index];
    ProxyCells& r = cells_[index];
    const int layer = p.layer;
    const int cx0 = r.cx0, cz0 = r.cz0, cx1 = r.cx1, cz1 = r.cz1;
    const bool big = r.big;
    FillMember(index);
    const int64_t cells = PlaceProxy(index);
    if (r.displaced) return;   // tested on the side already, with what was just read
    if (big && r.big) return;  // tested against everything either way
    const bool sameCells = r.cx0 == cx0 && r.cz0 == cz0 && r.cx1 == cx1 && r.cz1 == cz1;
    if (!big && !r.big && sameCells && cells == 1 && layer == p.layer) {
        // Still in its cell: the entry takes the new bounds.
        gridBounds_[firstEntries_[index]] = EntryBounds(p.bounds);
        return;
    }
    r.displaced = true;
    displaced_.push_back(index);
}

int64_t PhysicsWorld::Internal::PlaceProxy(uint32_t index) {
    return PlaceProxy(index, 1.0f / cellSize_);
}

int64_t PhysicsWorld::Internal::PlaceProxy(uint32_t index, float inv) {
    const Bounds& b = proxies_[index].bounds;
    ProxyCells& r = cells_[index];
    static_assert(offsetof(ProxyCells, cz0) == offsetof(ProxyCells, cx0) + sizeof(int) &&
                  offsetof(ProxyCells, cx1) == offsetof(ProxyCells, cx0) + 2 * sizeof(int) &&
                  offsetof(ProxyCells, cz1) == offsetof(ProxyCells, cx0) + 3 * sizeof(int));
    CellsOf(b.min.x, b.min.z, b.max.x, b.max.z, inv, &r.cx0);
    const int64_t cells =
        (static_cast<int64_t>(r.cx1) - r.cx0 + 1) * (static_cast<int64_t>(r.cz1) - r.cz0 + 1);
    r.big = cells > MAX_CELLS_PER_PROXY;
    return cells;
}

void PhysicsWorld::Internal::FillProxy(uint32_t index, Collider& c) {
    Proxy& p = proxies_[index];
    WorldShape& shape = shapes_[members_[index].row];
    p.collider = &c;
    p.body = BodyOf(c);
    p.stamp = c.stamp_;
    const GameObject& own = c.gameObject();
    p.layer = static_cast<uint8_t>(own.Layer());
    p.hooks = own.hooks_;
    if (p.body && &p.body->gameObject() != &own) p.hooks |= p.body->gameObject().hooks_;
    p.flags = static_cast<uint8_t>((c.isTrigger ? TRIGGER : 0) |
                                   (p.body && !p.body->isKinematic ? DYNAMIC : 0));
    shape = c.ComputeWorldShape();
    p.bounds = shape.ComputeBounds();
    if (shape.kind == WorldShape::Kind::Sphere) {
        p.flags |= SPHERE;
        p.center = shape.center;
        p.radius = shape.radius;
    }
}

// A row is read from its block's arrays: no object, transform or body to go through.
void PhysicsWorld::Internal::FillRow(uint32_t index, const TriggerRows& rows, uint32_t row) {
    Proxy& p = proxies_[index];
    p.collider = nullptr;
    p.body = nullptr;
    p.stamp = rows.stamps_[row];
    p.layer = static_cast<uint8_t>(rows.layer_);
    p.hooks = 0;
    if (rows.listener_) {
        if (rows.phases_ & RowEnterPhase) p.hooks |= detail::RowTriggerEnterHook;
        if (rows.phases_ & RowStayPhase) p.hooks |= detail::RowTriggerStayHook;
        if (rows.phases_ & RowExitPhase) p.hooks |= detail::RowTriggerExitHook;
    }
    p.flags = TRIGGER | SPHERE | ROW;
    // Its shape is its sphere, kept in the proxy alone (ShapeOf); the bounds as a sphere's.
    const Vector3 center = rows.centers_[row];
    const float radius = rows.radii_[row];
    const Vector3 extent{radius, radius, radius};
    p.bounds = {center - extent, center + extent};
    p.center = center;
    p.radius = radius;
}

WorldShape PhysicsWorld::Internal::ShapeOf(uint32_t index) const {
    const Proxy& p = proxies_[index];
    if (!(p.flags & ROW)) return ColliderShape(index);
    WorldShape sphere;
    sphere.center = p.center;
    sphere.radius = p.radius;
    return sphere;
}

void PhysicsWorld::Internal::FillMember(uint32_t index) {
    const Member& m = members_[index];
    if (m.block != NO_BLOCK) {
        FillRow(index, *blocks_[m.block], m.row);
    } else {
        FillProxy(index, *m.collider);
    }
}

void PhysicsWorld::Internal::Sync() {
    if (memberHoles_ > 0) {
        std::erase_if(members_, [](const Member& m) { return !m.collider && m.block == NO_BLOCK; });
        // The shapes are all read below: the colliders' slots are handed out again, in order.
        shapeSlots_ = 0;
        for (size_t i = 0; i < members_.size(); ++i) {
            Member& m = members_[i];
            if (m.collider) {
                m.collider->slot_ = static_cast<int>(i);
                m.row = shapeSlots_++;
            } else {
                blocks_[m.block]->slots_[m.row] = static_cast<int32_t>(i);
            }
        }
        memberHoles_ = 0;
    }
    GrowTo(proxies_, members_.size());
    GrowTo(cells_, members_.size());
    GrowTo(shapes_, shapeSlots_);
    GrowTo(stamps_, members_.size());
    GrowTo(halfWidths_, members_.size());
    // Placed in the grid's cells as they are; the grid places everything again in the rare
    // build that changes the cell size.
    const size_t count = members_.size();
    const float inverseCell = 1.0f / cellSize_;
    // What the grid's layout needs is summed up meanwhile, by blocks of PARALLEL_GRAIN (the
    // grid build's first pass, without reading every proxy once more).
    const size_t blocks = LayoutBlocks(count);
    layouts_.resize(blocks);
    const auto read = [&](size_t i, ChunkLayout& layout) {
        // Each collider is a walk through its object, transform and body, all apart in
        // memory: the ones a few places on are fetched meanwhile, in two stages (a collider
        // must be here before the pointers in it can be followed).
        // The objects span several lines each: what FillProxy reads of them is fetched whole
        // (a collider, its object's hooks and layer through its transform, the body's flags).
        // Rows lie in their block's arrays, but not in order: a crowd's rows are taken back
        // and handed out again as it dies and respawns, and its arrays were just written by
        // its jobs on other threads. A row's center, radius and stamp are fetched too.
        if (i + 2 * FETCH_AHEAD < count) {
            const Member& ahead = members_[i + 2 * FETCH_AHEAD];
            if (const Collider* collider = ahead.collider) {
                const auto* bytes = reinterpret_cast<const char*>(collider);
                FetchBytes(bytes, bytes + sizeof(SphereCollider));
            } else if (ahead.block != NO_BLOCK) {
                const TriggerRows& rows = *blocks_[ahead.block];
                __builtin_prefetch(&rows.centers_[ahead.row]);
                __builtin_prefetch(&rows.radii_[ahead.row]);
                __builtin_prefetch(&rows.stamps_[ahead.row]);
            }
        }
        if (i + FETCH_AHEAD < count) {
            if (const Collider* ahead = members_[i + FETCH_AHEAD].collider) {
                const GameObject& object = ahead->gameObject();
                FetchBytes(&object.hooks_, &object.transform() + 1);
                if (const Rigidbody* body = ahead->cachedBody_)
                    FetchBytes(body, &body->isKinematic + 1);
            }
        }
        const auto index = static_cast<uint32_t>(i);
        const Member& m = members_[i];
        if (m.block != NO_BLOCK) {
            FillRow(index, *blocks_[m.block], m.row);
        } else {
            FillProxy(index, *m.collider);
        }
        PlaceProxy(index, inverseCell);
        const Proxy& p = proxies_[i];
        stamps_[i] = p.stamp;
        cells_[i].displaced = false;
        cells_[i].gone = false;
        const Vector3 e = p.bounds.Extents();
        halfWidths_[i] = std::max(e.x, e.z);
        Tally(layout, cells_[i], p.layer);
    };
    ForEachPart(blocks, [&](size_t block) {
        ChunkLayout& layout = layouts_[block];
        layout = {};
        for (size_t i = block * PARALLEL_GRAIN, end = std::min(count, i + PARALLEL_GRAIN); i < end;
             ++i)
            read(i, layout);
    });
    displaced_.clear();
    added_.clear();
    movedRows_.clear();
    BuildGrid();
    detail::ScenePoses::ForgetMoved(scene_);
    syncedBulkVersion_ = detail::ScenePoses::BulkPoseVersion(scene_);
    stale_ = false;
}

size_t PhysicsWorld::Internal::LayoutBlocks(size_t proxies) {
    return std::max<size_t>(1, (proxies + PARALLEL_GRAIN - 1) / PARALLEL_GRAIN);
}

void PhysicsWorld::Internal::Tally(ChunkLayout& out, const ProxyCells& p, uint8_t layer) {
    if (p.big) {
        ++out.bigs;
        return;
    }
    ++out.layers[std::min<int>(layer, PhysicsSettings::LAYER_COUNT - 1)];
    out.entries += static_cast<size_t>((static_cast<int64_t>(p.cx1) - p.cx0 + 1) *
                                       (static_cast<int64_t>(p.cz1) - p.cz0 + 1));
    if (out.x1 < out.x0) {
        out.x0 = p.cx0, out.z0 = p.cz0, out.x1 = p.cx1, out.z1 = p.cz1;
        return;
    }
    out.x0 = std::min(out.x0, p.cx0), out.z0 = std::min(out.z0, p.cz0);
    out.x1 = std::max(out.x1, p.cx1), out.z1 = std::max(out.z1, p.cz1);
}

uint32_t PhysicsWorld::Internal::CellMap::Bucket(int cx, int cz) const {
    if (width > 0) {
        const int64_t x = static_cast<int64_t>(cx) - x0;
        const int64_t z = static_cast<int64_t>(cz) - z0;
        // Cells outside the populated rectangle share one empty bucket past the end.
        if (x < 0 || z < 0 || x >= width || z >= depth) return mask;
        return static_cast<uint32_t>(z * width + x);
    }
    uint32_t h = static_cast<uint32_t>(cx) * 0x9E3779B1u ^ static_cast<uint32_t>(cz) * 0x85EBCA77u;
    h ^= h >> 15;
    return h & mask;
}

bool PhysicsWorld::Internal::SameCell(const GridEntry& e, const GridEntry& f) const {
    const ProxyCells& a = cells_[e.proxy];
    const ProxyCells& b = cells_[f.proxy];
    return a.cx0 + e.dx == b.cx0 + f.dx && a.cz0 + e.dz == b.cz0 + f.dz;
}

uint32_t PhysicsWorld::Internal::Bucket(int cx, int cz) const {
    return cellMap_.Bucket(cx, cz);
}

void PhysicsWorld::Internal::BuildGrid() {
    const size_t n = proxies_.size();
    // Cell edge: four times the median half width, so a typical collider sits in one to four
    // cells whatever the scale of the scene.
    // Any cell size gives the same pairs, only slower or faster, and sizes change slowly: the
    // median is taken again when the number of colliders moved by an eighth, or now and then.
    const size_t drift = n > cellSizeCount_ ? n - cellSizeCount_ : cellSizeCount_ - n;
    const float placedWith = cellSize_;
    if (n == 0 || drift * 8 > cellSizeCount_ || ++buildsSinceCellSize_ >= CELL_SIZE_REFRESH) {
        cellSize_ = 1.0f;
        cellSizeCount_ = n;
        buildsSinceCellSize_ = 0;
        if (n > 0) {
            // Filled by Sync (kept between steps: no allocation per step); reordered here.
            std::vector<float>& halfWidths = halfWidths_;
            std::nth_element(halfWidths.begin(), halfWidths.begin() + static_cast<long>(n / 2),
                             halfWidths.end());
            const float median = halfWidths[n / 2];
            if (std::isfinite(median)) cellSize_ = std::clamp(4.0f * median, 0.05f, 1e4f);
        }
    }
    // What the layout needs (cells in all, their rectangle, colliders per layer) was summed
    // by the sync in blocks of colliders, again here when they were placed again; then the
    // colliders are grouped by layer, block by block, and their entries sorted into the
    // buckets by chunks of the groups, one per thread. Sums, bounds and a stable grouping do
    // not depend on the split.
    const size_t blocks = LayoutBlocks(n);
    DG_ASSERT(layouts_.size() == blocks);
    const auto blockBegin = [&](size_t b) { return std::min(n, b * PARALLEL_GRAIN); };
    if (cellSize_ != placedWith) {
        const float inverseCell = 1.0f / cellSize_;
        ForEachPart(blocks, [&](size_t b) {
            ChunkLayout& layout = layouts_[b];
            layout = {};
            for (size_t i = blockBegin(b), end = blockBegin(b + 1); i < end; ++i) {
                PlaceProxy(static_cast<uint32_t>(i), inverseCell);
                Tally(layout, cells_[i], proxies_[i].layer);
            }
        });
    }
    const size_t threads =
        static_cast<size_t>(std::max(1, tbb::this_task_arena::max_concurrency()));
    const size_t chunks = std::clamp<size_t>(n / PARALLEL_GRAIN, 1, std::min(GRID_CHUNKS, threads));
    size_t entries = 0, bigs = 0;
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    uint32_t layerStart[PhysicsSettings::LAYER_COUNT + 1] = {};
    for (ChunkLayout& chunk : layouts_) {
        entries += chunk.entries;
        const uint32_t chunkBigs = chunk.bigs;
        chunk.bigs = static_cast<uint32_t>(bigs);  // from here on: its first place in the list
        bigs += chunkBigs;
        for (int l = 0; l < PhysicsSettings::LAYER_COUNT; ++l) {
            const uint32_t count = chunk.layers[l];
            chunk.layers[l] = layerStart[l + 1];  // its first place among the layer's
            layerStart[l + 1] += count;
        }
        if (chunk.x1 < chunk.x0) continue;
        if (x1 < x0) {
            x0 = chunk.x0, z0 = chunk.z0, x1 = chunk.x1, z1 = chunk.z1;
            continue;
        }
        x0 = std::min(x0, chunk.x0), z0 = std::min(z0, chunk.z0);
        x1 = std::max(x1, chunk.x1), z1 = std::max(z1, chunk.z1);
    }
    // Where the colliders fill a rectangle of cells not much larger than their number, the
    // cells are laid out row by row (neighbours are neighbours in memory, no collisions);
    // otherwise (a few colliders far apart) they are hashed.
    const int64_t width = static_cast<int64_t>(x1) - x0 + 1;
    const int64_t depth = static_cast<int64_t>(z1) - z0 + 1;
    size_t buckets = 16;
    if (x1 >= x0 && width * depth <= std::max<int64_t>(4096, 4 * static_cast<int64_t>(entries))) {
        buckets = static_cast<size_t>(width * depth) + 1;  // + the empty outside bucket
        cellMap_ = {static_cast<uint32_t>(buckets - 1), x0, z0, width, depth};
    } else {
        while (buckets < entries * 2)
            buckets <<= 1;
        cellMap_ = {static_cast<uint32_t>(buckets - 1), 0, 0, 0, 0};
    }
    // Grouped by layer, so each bucket holds its entries grouped by layer and the pair loop
    // can skip whole groups whose layers never touch (a crowd of mobs on one layer is not
    // tested against itself, pair by pair); the big ones listed in order. What the entries
    // need of each collider is copied into its place in the groups, so the counting and the
    // fill below read one small record in a row each, not the proxies in the groups' order.
    for (int l = 0; l < PhysicsSettings::LAYER_COUNT; ++l)
        layerStart[l + 1] += layerStart[l];
    const size_t sources = n - bigs;
    GrowTo(gridSources_, sources);
    bigProxies_.resize(bigs);
    ForEachPart(blocks, [&](size_t c) {
        ChunkLayout& chunk = layouts_[c];
        GridSource* out = gridSources_.data();
        for (size_t i = blockBegin(c), end = blockBegin(c + 1); i < end; ++i) {
            const ProxyCells& r = cells_[i];
            if (r.big) {
                bigProxies_[chunk.bigs++] = static_cast<uint32_t>(i);
                continue;
            }
            const Proxy& p = proxies_[i];
            const int layer = std::min<int>(p.layer, PhysicsSettings::LAYER_COUNT - 1);
            // Not big: at most 32 cells, so each side spans less than 256.
            out[layerStart[layer] + chunk.layers[layer]++] = {EntryBounds(p.bounds),
                                                              r.cx0,
                                                              r.cz0,
                                                              static_cast<uint32_t>(i),
                                                              p.layer,
                                                              static_cast<uint8_t>(r.cx1 - r.cx0),
                                                              static_cast<uint8_t>(r.cz1 - r.cz0)};
        }
    });
    // A counting sort of the entries by bucket, in parallel over chunks of the records: each
    // chunk counts its own entries per bucket, and its entries of a bucket go after those of
    // the chunks before it. The grid is the same whatever the number of chunks, so there is
    // one per thread: each clears its own counts, and the counts are summed up in ranges of
    // buckets in parallel, so a sparse grid (about one entry per bucket) is not built alone.
    chunkCursor_.resize(chunks * buckets);
    const auto chunkSources = [&](size_t c) {
        return std::span(gridSources_.data() + sources * c / chunks,
                         gridSources_.data() + sources * (c + 1) / chunks);
    };
    // Each pass over the records comes in two forms, for cells laid out row by row and hashed.
    const auto withCells = [&](auto&& pass) {
        if (cellMap_.width > 0) {
            pass(DenseCells{cellMap_.x0, cellMap_.z0, static_cast<uint32_t>(cellMap_.width)});
        } else {
            pass(HashedCellsOf<CellMap>{cellMap_});
        }
    };
    ForEachPart(chunks, [&](size_t c) {
        uint32_t* count = chunkCursor_.data() + c * buckets;
        std::fill(count, count + buckets, 0u);
        withCells([&](const auto cells) {
            for (const GridSource& s : chunkSources(c)) {
                const uint32_t first = cells.First(s.cx0, s.cz0);
                ++count[first];
                if ((s.spanX | s.spanZ) == 0) continue;  // most colliders: one cell
                const auto add = [&](int dx, int dz) {
                    ++count[cells.At(first, s.cx0, s.cz0, dx, dz)];
                };
                if ((s.spanX | s.spanZ) == 1) {  // two or four cells, as the fill below
                    if (s.spanZ) add(0, 1);
                    if (s.spanX) add(1, 0);
                    if (s.spanX & s.spanZ) add(1, 1);
                    continue;
                }
                for (int dx = 0; dx <= s.spanX; ++dx) {
                    for (int dz = 0; dz <= s.spanZ; ++dz) {
                        if ((dx | dz) != 0) add(dx, dz);
                    }
                }
            }
        });
    });
    // Bucket by bucket, chunk by chunk: a range's first entry is where the ranges before it
    // end, so each range of buckets is turned from counts into cursors on its own.
    const size_t parts = chunks;
    bucketPartStart_.resize(parts + 1);
    const auto partBuckets = [&](size_t r) {
        return std::pair{buckets * r / parts, buckets * (r + 1) / parts};
    };
    ForEachPart(parts, [&](size_t r) {
        uint32_t total = 0;
        for (auto [b, end] = partBuckets(r); b < end; ++b) {
            for (size_t c = 0; c < chunks; ++c)
                total += chunkCursor_[c * buckets + b];
        }
        bucketPartStart_[r + 1] = total;
    });
    bucketPartStart_[0] = 0;
    for (size_t r = 0; r < parts; ++r)
        bucketPartStart_[r + 1] += bucketPartStart_[r];
    bucketStart_.resize(buckets + 1);
    ForEachPart(parts, [&](size_t r) {
        uint32_t next = bucketPartStart_[r];
        for (auto [b, end] = partBuckets(r); b < end; ++b) {
            bucketStart_[b] = next;
            for (size_t c = 0; c < chunks; ++c) {
                uint32_t& slot = chunkCursor_[c * buckets + b];
                const uint32_t count = slot;
                slot = next;
                next += count;
            }
        }
    });
    const uint32_t next = bucketPartStart_[parts];
    bucketStart_[buckets] = next;
    DG_ASSERT(next == entries);  // the chunks counted every cell of every collider
    GrowTo(grid_, entries);
    GrowTo(gridBounds_, entries);
    GrowTo(firstEntries_, n);
    // The entries land at scattered places of two large lists, mostly not in cache: the
    // places of the records a few on are fetched (for writing) meanwhile.
    ForEachPart(chunks, [&](size_t c) {
        uint32_t* cursor = chunkCursor_.data() + c * buckets;
        GridEntry* grid = grid_.data();
        GridBounds* bounds = gridBounds_.data();
        uint32_t* firstEntries = firstEntries_.data();
        const std::span<const GridSource> list = chunkSources(c);
        withCells([&](const auto cells) {
            for (size_t k = 0; k < list.size(); ++k) {
                if (k + GRID_FETCH_AHEAD < list.size()) {
                    // Its corner cells: all of them for the crowd's, which span two or four.
                    const GridSource& ahead = list[k + GRID_FETCH_AHEAD];
                    const uint32_t first = cells.First(ahead.cx0, ahead.cz0);
                    const auto fetch = [&](int dx, int dz) {
                        const uint32_t place =
                            cursor[cells.At(first, ahead.cx0, ahead.cz0, dx, dz)];
                        FetchForWriting(grid + place);
                        FetchForWriting(bounds + place);
                    };
                    fetch(0, 0);
                    if (ahead.spanZ) fetch(0, ahead.spanZ);
                    if (ahead.spanX) fetch(ahead.spanX, 0);
                    if (ahead.spanX && ahead.spanZ) fetch(ahead.spanX, ahead.spanZ);
                }
                const GridSource s = list[k];
                const uint32_t firstBucket = cells.First(s.cx0, s.cz0);
                const uint32_t firstEntry = cursor[firstBucket]++;
                firstEntries[s.proxy] = firstEntry;
                grid[firstEntry] = {s.proxy, s.layer, 0, 0, FIRST_COLUMN | FIRST_ROW};
                bounds[firstEntry] = s.box;
                if ((s.spanX | s.spanZ) == 0) continue;
                const auto put = [&](int dx, int dz) {
                    const uint32_t e = cursor[cells.At(firstBucket, s.cx0, s.cz0, dx, dz)]++;
                    const auto first = static_cast<uint8_t>((dx == 0 ? FIRST_COLUMN : 0) |
                                                            (dz == 0 ? FIRST_ROW : 0));
                    grid[e] = {s.proxy, s.layer, static_cast<uint8_t>(dx), static_cast<uint8_t>(dz),
                               first};
                    bounds[e] = s.box;
                };
                // Most of the others span two or four cells: no loops for them.
                if ((s.spanX | s.spanZ) == 1) {
                    if (s.spanZ) put(0, 1);
                    if (s.spanX) put(1, 0);
                    if (s.spanX & s.spanZ) put(1, 1);
                    continue;
                }
                for (int dx = 0; dx <= s.spanX; ++dx) {
                    for (int dz = 0; dz <= s.spanZ; ++dz) {
                        if ((dx | dz) != 0) put(dx, dz);
                    }
                }
            }
        });
    });
}

void PhysicsWorld::Internal::GatherPairs() {
    const size_t buckets = bucketStart_.empty() ? 0 : bucketStart_.size() - 1;
    const size_t entries = grid_.size();
    // Ranges of buckets holding about as many entries each, searched in parallel; a small
    // grid is one range. (Ranges of equal cost, with a bucket costing the square of its
    // entries, share the work better among many threads, but at a crowded start a few lists
    // then meet far higher peaks, and each list keeps its peak.)
    const size_t ranges = entries < 2 * PARALLEL_GRAIN ? 1 : PAIR_RANGES;
    if (pairLists_.size() < ranges) pairLists_.resize(ranges);
    for (size_t r = 0; r < ranges; ++r) {
        pairLists_[r].block = nullptr;
        pairLists_[r].solids.clear();
    }
    for (size_t k = 0; k < pairBlocksUsed_; ++k)
        pairBlocks_[k]->count = 0;
    pairBlocksUsed_ = 0;
    rangeStart_.resize(ranges + 1);
    for (size_t r = 0; r < ranges; ++r) {
        const auto target = static_cast<uint32_t>(entries * r / ranges);
        rangeStart_[r] = static_cast<uint32_t>(
            std::lower_bound(bucketStart_.begin(), bucketStart_.begin() + buckets, target) -
            bucketStart_.begin());
    }
    rangeStart_[ranges] = static_cast<uint32_t>(buckets);
    ForEachPart(ranges, [&](size_t r) {
        GatherRange(static_cast<uint32_t>(r), rangeStart_[r], rangeStart_[r + 1], pairLists_[r]);
    });
    for (uint32_t big : bigProxies_) {
        for (uint32_t j = 0; j < proxies_.size(); ++j) {
            if (j == big || (cells_[j].big && j < big)) continue;
            ConsiderPair(0, std::min(big, j), std::max(big, j), pairLists_[0]);
        }
    }
    SortContacts(ranges);
}

PhysicsWorld::Internal::PairBlock& PhysicsWorld::Internal::TakeBlock(uint32_t range) {
    std::lock_guard lock(pairBlocksMutex_);
    if (pairBlocksUsed_ == pairBlocks_.size()) pairBlocks_.push_back(std::make_unique<PairBlock>());
    PairBlock& block = *pairBlocks_[pairBlocksUsed_++];
    block.count = 0;
    block.range = range;
    return block;
}

void PhysicsWorld::Internal::GatherRange(uint32_t range, uint32_t firstBucket, uint32_t endBucket,
                                         PairList& out) {
    // A bucket's entries come in runs of one layer; only runs whose layers collide are paired.
    uint32_t runs[PhysicsSettings::LAYER_COUNT + 1];
    for (uint32_t b = firstBucket; b < endBucket; ++b) {
        const uint32_t begin = bucketStart_[b], end = bucketStart_[b + 1];
        if (end - begin < 2) continue;
        int runCount = 0;
        for (uint32_t e = begin; e < end; ++e) {
            if (e == begin || grid_[e].layer != grid_[e - 1].layer) runs[runCount++] = e;
        }
        runs[runCount] = end;
        for (int ra = 0; ra < runCount; ++ra) {
            const int la = grid_[runs[ra]].layer;
            for (int rb = ra; rb < runCount; ++rb) {
                if (!settings_.LayersCollide(la, grid_[runs[rb]].layer)) continue;
                for (uint32_t p = runs[ra]; p < runs[ra + 1]; ++p) {
                    const uint32_t from = rb == ra ? p + 1 : runs[rb];
                    TestEntries(range, p, from, runs[rb + 1], out);
                }
            }
        }
    }
}

// Into key order, from all the ranges' lists: the stamps rise with the proxies, so a counting
// sort on the first proxy groups them, and each group (the few contacts of one collider) is
// put in order by itself.
void PhysicsWorld::Internal::SortContacts(size_t lists) {
    const size_t n = proxies_.size();
    GrowTo(groupStart_, n + 1);
    std::fill(groupStart_.begin(), groupStart_.end(), 0u);
    size_t total = 0;
    solids_.clear();
    solidBase_.resize(lists);
    for (size_t r = 0; r < lists; ++r) {
        solidBase_[r] = static_cast<uint32_t>(solids_.size());
        solids_.insert(solids_.end(), pairLists_[r].solids.begin(), pairLists_[r].solids.end());
    }
    const std::span blocks(pairBlocks_.data(), pairBlocksUsed_);
    for (const auto& block : blocks) {
        for (uint32_t k = 0; k < block->count; ++k)
            ++groupStart_[block->contacts[k].a + 1];
        total += block->count;
    }
    for (size_t i = 0; i < n; ++i)
        groupStart_[i + 1] += groupStart_[i];
    GrowTo(current_, total);
    for (const auto& block : blocks) {
        const uint32_t solidBase = solidBase_[block->range];
        for (uint32_t k = 0; k < block->count; ++k) {
            const Contact& c = block->contacts[k];
            Contact& placed = current_[groupStart_[c.a]++];
            placed = c;
            if (c.solid != TRIGGER_PAIR) placed.solid += solidBase;
        }
    }
    DG_ASSERT(n == 0 ? total == 0 : groupStart_[n - 1] == total);
    // The fill moved each group's start to its end. Groups are put in order each on its own
    // (the blocks come in no set order, and a pair is found once: the order is the same for
    // any number of threads): a shot fired into a crowd touches a dozen mobs, in several cells.
    ForEachIndex(n, [&](size_t i) {
        const uint32_t from = i == 0 ? 0 : groupStart_[i - 1];
        const uint32_t to = groupStart_[i];
        for (uint32_t k = from + 1; k < to; ++k) {
            const Contact c = current_[k];
            uint32_t m = k;
            for (; m > from && current_[m - 1].b > c.b; --m)
                current_[m] = current_[m - 1];
            current_[m] = c;
        }
    });
}

// One entry against a run of the same bucket: most candidates miss, and the bounds alone
// tell them.
void PhysicsWorld::Internal::TestEntries(uint32_t range, uint32_t p, uint32_t from, uint32_t to,
                                         PairList& out) {
    const GridEntry e = grid_[p];
    const GridBounds key = KeyOf(gridBounds_[p]);
    const bool hashed = cellMap_.width == 0;
    for (uint32_t q = from; q < to; ++q) {
        if (!Within(gridBounds_[q], key)) continue;
        const GridEntry& f = grid_[q];
        // A pair sharing several cells is taken only in the first of them, and in the same
        // cell (hashed buckets hold several).
        if (!FirstShared(e.first, f.first)) continue;
        if (hashed && !SameCell(e, f)) continue;
        ConsiderPair(range, std::min(e.proxy, f.proxy), std::max(e.proxy, f.proxy), out);
    }
}

// The one place that says which pairs make contacts (the grid also skips whole runs of
// entries whose layers never collide, the same matrix asked once per run).
PhysicsWorld::Internal::PairKind PhysicsWorld::Internal::KindOf(const Proxy& a, const Proxy& b,
                                                                const PhysicsSettings& settings) {
    const uint8_t flags = a.flags | b.flags;
    // One body's own colliders, or two static ones; a row is on a body of its own.
    if (a.body == b.body && !(flags & ROW)) return PairKind::None;
    // A trigger on either side reports; two solids need one of them simulated.
    if (!(flags & (TRIGGER | DYNAMIC))) return PairKind::None;
    if (!settings.LayersCollide(a.layer, b.layer)) return PairKind::None;
    return (flags & TRIGGER) ? PairKind::Trigger : PairKind::Solid;
}

void PhysicsWorld::Internal::ConsiderPair(uint32_t range, uint32_t i, uint32_t j, PairList& out) {
    const Proxy& a = proxies_[i];
    const Proxy& b = proxies_[j];
    const PairKind kind = KindOf(a, b, settings_);
    if (kind == PairKind::None || !a.bounds.Intersects(b.bounds)) return;
    const bool trigger = kind == PairKind::Trigger;
    Vector3 normal{};
    float depth = 0.0f;
    Vector3* n = trigger ? nullptr : &normal;
    float* d = trigger ? nullptr : &depth;
    bool touch;
    if (a.flags & b.flags & SPHERE) {
        touch = SphereSphere(a.center, a.radius, b.center, b.radius, n, d);
    } else if (a.flags & SPHERE) {  // as Overlap, with the sphere read from its proxy
        touch = SphereBox(a.center, a.radius, ToObb(ColliderShape(j)), n, d);
    } else if (b.flags & SPHERE) {
        touch = SphereBox(b.center, b.radius, ToObb(ColliderShape(i)), n, d);
        if (touch && n) *n = -*n;
    } else {
        touch = BoxBox(ToObb(ColliderShape(i)), ToObb(ColliderShape(j)), n, d);
    }
    if (!touch) return;
    uint32_t solid = TRIGGER_PAIR;
    if (!trigger) {
        solid = static_cast<uint32_t>(out.solids.size());
        out.solids.push_back({normal, depth});
    }
    if (!out.block || out.block->count == PairBlock::CAPACITY) out.block = &TakeBlock(range);
    out.block->contacts[out.block->count++] = {i, j, solid};
}

// Pushes solid pairs apart along their normal, shared by inverse mass, and removes the
// closing speed (no bounce). Several contacts of one body pushing the same way do not add up.
void PhysicsWorld::Internal::Separate() {
    std::vector<Rigidbody*>& moved = separated_;
    moved.clear();
    for (const Contact& contact : current_) {
        if (contact.solid == TRIGGER_PAIR) continue;
        DG_ASSERT(contact.solid < solids_.size());
        const Solid& c = solids_[contact.solid];
        Rigidbody* bodyA = proxies_[contact.a].body;
        Rigidbody* bodyB = proxies_[contact.b].body;
        Rigidbody* a = bodyA && !bodyA->isKinematic ? bodyA : nullptr;
        Rigidbody* b = bodyB && !bodyB->isKinematic ? bodyB : nullptr;
        const float invA = a ? a->InverseMass() : 0.0f;
        const float invB = b ? b->InverseMass() : 0.0f;
        const float sum = invA + invB;
        if (sum <= 0.0f) continue;
        auto push = [&](Rigidbody* body, Vector3 dir, float amount) {
            const float done = Vector3::Dot(body->correction_, dir);
            if (done < amount) body->correction_ += dir * (amount - done);
            if (!body->corrected_) {
                body->corrected_ = true;
                moved.push_back(body);
            }
        };
        if (a) push(a, -c.normal, c.depth * invA / sum);
        if (b) push(b, c.normal, c.depth * invB / sum);

        const Vector3 va = a ? a->velocity : Vector3::Zero();
        const Vector3 vb = b ? b->velocity : Vector3::Zero();
        const float closing = Vector3::Dot(vb - va, c.normal);
        if (closing < 0.0f) {
            const float j = -closing / sum;
            if (a)
                a->velocity =
                    WithFrozenPosition(a->velocity - c.normal * (j * invA), a->constraints);
            if (b)
                b->velocity =
                    WithFrozenPosition(b->velocity + c.normal * (j * invB), b->constraints);
        }
    }
    for (Rigidbody* body : moved) {
        Transform& t = body->transform();
        t.SetPosition(t.Position() + WithFrozenPosition(body->correction_, body->constraints));
        body->correction_ = Vector3::Zero();
        body->corrected_ = false;
    }
}

int64_t PhysicsWorld::Internal::FindByStamp(uint32_t stamp) const {
    // Searched in a list of the stamps alone: the proxies are large and far apart in memory.
    auto it = std::lower_bound(stamps_.begin(), stamps_.end(), stamp);
    if (it == stamps_.end() || *it != stamp) return -1;
    return it - stamps_.begin();
}

uint16_t PhysicsWorld::Internal::HookOf(bool trigger, Phase phase) {
    switch (phase) {
        case Phase::Enter:
            return trigger ? detail::TriggerEnterHook : detail::CollisionEnterHook;
        case Phase::Stay:
            return trigger ? detail::TriggerStayHook : detail::CollisionStayHook;
        case Phase::Exit:
            break;
    }
    return trigger ? detail::TriggerExitHook : detail::CollisionExitHook;
}

uint16_t PhysicsWorld::Internal::RowHookOf(Phase phase) {
    switch (phase) {
        case Phase::Enter:
            return detail::RowTriggerEnterHook;
        case Phase::Stay:
            return detail::RowTriggerStayHook;
        case Phase::Exit:
            break;
    }
    return detail::RowTriggerExitHook;
}

// A pair with a row calls the row hooks on its collider side, and a row's own hooks say
// which phases its block's listener takes.
uint16_t PhysicsWorld::Internal::HookOf(const Proxy& a, const Proxy& b, bool trigger, Phase phase) {
    return ((a.flags | b.flags) & ROW) ? RowHookOf(phase) : HookOf(trigger, phase);
}

// Events that no component on either side takes are not made: a crowd of triggers touching
// each other mostly has one hook (stay) to call, if any.
void PhysicsWorld::Internal::MakeEvents() {
    events_.clear();
    bodyObjects_.clear();
    rowSides_.clear();
    // Asked for nearly every ended pair: a small open-addressed set (stamps are never 0).
    size_t slots = 16;
    while (slots < 2 * left_.size())
        slots <<= 1;
    leftSet_.assign(slots, 0);
    const size_t slotMask = slots - 1;
    auto slotOf = [&](uint32_t stamp) { return (stamp * 0x9E3779B1u) & slotMask; };
    for (uint32_t stamp : left_) {
        size_t k = slotOf(stamp);
        while (leftSet_[k] != 0 && leftSet_[k] != stamp)
            k = (k + 1) & slotMask;
        leftSet_[k] = stamp;
    }
    auto hasLeft = [&](uint32_t stamp) {
        for (size_t k = slotOf(stamp);; k = (k + 1) & slotMask) {
            if (leftSet_[k] == stamp) return true;
            if (leftSet_[k] == 0) return false;
        }
    };
    auto exitOf = [&](uint64_t key, bool trigger) {
        // Only when both colliders are still in the world: leaving it forgets the pair.
        const auto stampA = static_cast<uint32_t>(key >> 32);
        const auto stampB = static_cast<uint32_t>(key);
        if (hasLeft(stampA) || hasLeft(stampB)) return;
        // Neither has left since the last step, so this step's sync read both.
        const int64_t ia = FindByStamp(stampA);
        const int64_t ib = FindByStamp(stampB);
        DG_ASSERT(ia >= 0 && ib >= 0);
        const Proxy& a = proxies_[static_cast<size_t>(ia)];
        const Proxy& b = proxies_[static_cast<size_t>(ib)];
        if ((a.hooks | b.hooks) & HookOf(a, b, trigger, Phase::Exit))
            PushEvent(static_cast<uint32_t>(ia), static_cast<uint32_t>(ib), trigger, Phase::Exit);
    };
    auto eventOf = [&](const Contact& c, bool trigger, Phase phase) {
        const Proxy& a = proxies_[c.a];
        const Proxy& b = proxies_[c.b];
        const auto hooks = static_cast<uint16_t>(a.hooks | b.hooks);
        auto add = [&](Phase ph) {
            if (hooks & HookOf(a, b, trigger, ph)) PushEvent(c.a, c.b, trigger, ph);
        };
        add(phase);
        // Stay comes on every step of an overlap, its first one too.
        if (phase == Phase::Enter) add(Phase::Stay);
    };
    // This step's contacts become the last ones for the next step, written as they are met.
    const size_t last = lastKeys_.size(), now = current_.size();
    GrowTo(nextKeys_, now);
    GrowTo(nextTriggers_, now);
    for (size_t k = 0; k < now; ++k) {
        nextKeys_[k] = PairKey(stamps_[current_[k].a], stamps_[current_[k].b]);
        nextTriggers_[k] = current_[k].solid == TRIGGER_PAIR;
    }
    size_t i = 0, j = 0;
    while (i < last || j < now) {
        if (j == now || (i < last && lastKeys_[i] < nextKeys_[j])) {
            exitOf(lastKeys_[i], lastTriggers_[i] != 0);
            ++i;
        } else if (i == last || nextKeys_[j] < lastKeys_[i]) {
            eventOf(current_[j], nextTriggers_[j] != 0, Phase::Enter);
            ++j;
        } else {
            const bool trigger = nextTriggers_[j] != 0;
            if (lastTriggers_[i] == nextTriggers_[j]) {
                eventOf(current_[j], trigger, Phase::Stay);
            } else {  // the trigger flag changed during the overlap: a different contact
                exitOf(lastKeys_[i], lastTriggers_[i] != 0);
                eventOf(current_[j], trigger, Phase::Enter);
            }
            ++i;
            ++j;
        }
    }
    left_.clear();
}

void PhysicsWorld::Internal::PushEvent(uint32_t ia, uint32_t ib, bool trigger, Phase phase) {
    const Proxy& a = proxies_[ia];
    const Proxy& b = proxies_[ib];
    if ((a.flags | b.flags) & ROW) return PushRowEvent(ia, ib, phase);
    // A body on another object is called too; the others' objects are the colliders' own.
    GameObject* bodyObjectA = a.body ? &a.body->gameObject() : nullptr;
    GameObject* bodyObjectB = b.body ? &b.body->gameObject() : nullptr;
    if (bodyObjectA == &a.collider->gameObject()) bodyObjectA = nullptr;
    if (bodyObjectB == &b.collider->gameObject()) bodyObjectB = nullptr;
    uint32_t bodyObjects = NO_BODY_OBJECTS;
    if (bodyObjectA || bodyObjectB) {
        bodyObjects = static_cast<uint32_t>(bodyObjects_.size());
        bodyObjects_.push_back({bodyObjectA, bodyObjectB});
    }
    events_.push_back({a.collider, b.collider, bodyObjects, trigger, phase, false});
}

// Made right after a sync: every proxy's member is at its index.
PhysicsHit PhysicsWorld::Internal::HitOf(uint32_t proxy) const {
    const Member& m = members_[proxy];
    if (m.block == NO_BLOCK) return {m.collider, nullptr, 0};
    return {nullptr, blocks_[m.block], m.row};
}

void PhysicsWorld::Internal::PushRowEvent(uint32_t ia, uint32_t ib, Phase phase) {
    const Proxy& a = proxies_[ia];
    const Proxy& b = proxies_[ib];
    // A collider's body on another object is called too, as in any trigger pair.
    const auto bodyObjectOf = [](const Proxy& p) -> GameObject* {
        if (!p.collider || !p.body) return nullptr;
        GameObject* object = &p.body->gameObject();
        return object == &p.collider->gameObject() ? nullptr : object;
    };
    GameObject* bodyObjectA = bodyObjectOf(a);
    GameObject* bodyObjectB = bodyObjectOf(b);
    uint32_t bodyObjects = NO_BODY_OBJECTS;
    if (bodyObjectA || bodyObjectB) {
        bodyObjects = static_cast<uint32_t>(bodyObjects_.size());
        bodyObjects_.push_back({bodyObjectA, bodyObjectB});
    }
    const PhysicsHit hitA = HitOf(ia), hitB = HitOf(ib);
    const auto sides = static_cast<uint32_t>(rowSides_.size());
    rowSides_.push_back({hitA.rows, hitB.rows, hitA.row, hitB.row, bodyObjects});
    events_.push_back({a.collider, b.collider, sides, true, phase, true});
}

void PhysicsWorld::Internal::Dispatch() {
    // Callbacks may query (which rebuilds the proxies) but never step: the list is ours.
    std::vector<Event> events;
    events.swap(events_);
    // What the calls to come read is fetched while these run: most calls are short, and
    // otherwise each would start by waiting for memory. The colliders, their objects, the
    // objects' lists of components and the components are fetched in turn, each once the
    // one before should be here.
    constexpr size_t AHEAD = 4;
    // (A row's side has no collider: nothing to fetch.)
    const auto fetchObject = [](const Collider* c) {
        if (c) __builtin_prefetch(&c->gameObject());
    };
    const auto fetchList = [](const Collider* c) {
        if (c) __builtin_prefetch(c->gameObject().components_.data());
    };
    const auto fetchComponents = [](const Collider* c) {
        if (!c) return;
        const auto& list = c->gameObject().components_;
        for (size_t i = 0; i < list.size() && i < 4; ++i)
            __builtin_prefetch(list[i].get());
    };
    const size_t count = events.size();
    for (size_t k = 0; k < count; ++k) {
        if (k + 4 * AHEAD < count) {
            __builtin_prefetch(events[k + 4 * AHEAD].a);
            __builtin_prefetch(events[k + 4 * AHEAD].b);
        }
        if (k + 3 * AHEAD < count) {
            fetchObject(events[k + 3 * AHEAD].a);
            fetchObject(events[k + 3 * AHEAD].b);
        }
        if (k + 2 * AHEAD < count) {
            fetchList(events[k + 2 * AHEAD].a);
            fetchList(events[k + 2 * AHEAD].b);
        }
        if (k + AHEAD < count) {
            fetchComponents(events[k + AHEAD].a);
            fetchComponents(events[k + AHEAD].b);
        }
        const Event& e = events[k];
        if (e.rows) {
            DeliverRowSides(e);
            continue;
        }
        GameObject* bodyObjectA = nullptr;
        GameObject* bodyObjectB = nullptr;
        if (e.bodyObjects != NO_BODY_OBJECTS) {
            bodyObjectA = bodyObjects_[e.bodyObjects].a;
            bodyObjectB = bodyObjects_[e.bodyObjects].b;
        }
        Deliver(e.a->gameObject(), bodyObjectA, *e.b, e.trigger, e.phase);
        Deliver(e.b->gameObject(), bodyObjectB, *e.a, e.trigger, e.phase);
    }
    events.clear();
    if (events_.empty()) events_.swap(events);  // keep the capacity
}

template <class Call>
void PhysicsWorld::Internal::CallHooked(GameObject& go, uint16_t wanted, Call&& call) {
    // Most objects take no contacts, and an inactive one has no component to call.
    if (!(go.hooks_ & wanted) || !go.activeInHierarchy_) return;
    const auto& components = go.components_;
    const size_t count = components.size();
    for (size_t i = 0; i < count && i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!(c->hooks_ & wanted)) continue;
        if (!c->ActiveAndEnabled() || !c->IsAlive()) continue;
        if (!call(*c)) return;
    }
}

void PhysicsWorld::Internal::Deliver(GameObject& own, GameObject* bodyObject, Collider& other,
                                     bool trigger, Phase phase) {
    const auto call = [&](Component& c) {
        switch (phase) {
            case Phase::Enter:
                trigger ? c.OnTriggerEnter(other) : c.OnCollisionEnter(other);
                break;
            case Phase::Stay:
                trigger ? c.OnTriggerStay(other) : c.OnCollisionStay(other);
                break;
            case Phase::Exit:
                trigger ? c.OnTriggerExit(other) : c.OnCollisionExit(other);
                break;
        }
        return true;
    };
    const uint16_t wanted = HookOf(trigger, phase);
    CallHooked(own, wanted, call);
    if (bodyObject) CallHooked(*bodyObject, wanted, call);
}

// The earlier side first, as any pair. A side whose block was destroyed by an earlier call is
// gone, and so is every call that would name it.
void PhysicsWorld::Internal::DeliverRowSides(const Event& e) {
    const RowSides& sides = rowSides_[e.bodyObjects];
    GameObject* bodyObjectA = nullptr;
    GameObject* bodyObjectB = nullptr;
    if (sides.bodyObjects != NO_BODY_OBJECTS) {
        bodyObjectA = bodyObjects_[sides.bodyObjects].a;
        bodyObjectB = bodyObjects_[sides.bodyObjects].b;
    }
    const auto live = [&] { return (e.a || sides.rowsA) && (e.b || sides.rowsB); };
    const auto hitA = [&] { return PhysicsHit{e.a, sides.rowsA, sides.rowA}; };
    const auto hitB = [&] { return PhysicsHit{e.b, sides.rowsB, sides.rowB}; };
    if (live()) {
        if (e.a) {
            DeliverToCollider(e.a->gameObject(), bodyObjectA, sides.rowsB, sides.rowB, e.phase);
        } else {
            DeliverToRow(hitA(), hitB(), e.phase);
        }
    }
    if (live()) {
        if (e.b) {
            DeliverToCollider(e.b->gameObject(), bodyObjectB, sides.rowsA, sides.rowA, e.phase);
        } else {
            DeliverToRow(hitB(), hitA(), e.phase);
        }
    }
}

void PhysicsWorld::Internal::DeliverToCollider(GameObject& own, GameObject* bodyObject,
                                               TriggerRows* const& rows, uint32_t row,
                                               Phase phase) {
    // `rows` is the event's own record: a block destroyed by an earlier call empties it.
    const auto call = [&](Component& c) {
        if (!rows) return false;
        switch (phase) {
            case Phase::Enter:
                c.OnRowTriggerEnter(*rows, row);
                break;
            case Phase::Stay:
                c.OnRowTriggerStay(*rows, row);
                break;
            case Phase::Exit:
                c.OnRowTriggerExit(*rows, row);
                break;
        }
        return true;
    };
    const uint16_t wanted = RowHookOf(phase);
    CallHooked(own, wanted, call);
    if (bodyObject) CallHooked(*bodyObject, wanted, call);
}

// A row has no component to skip: its block's listener is called as long as the block lives
// (a row disabled earlier in the dispatch still hears of this step's contact, as the
// components of a disabled collider's object do).
void PhysicsWorld::Internal::DeliverToRow(const PhysicsHit& row, const PhysicsHit& other,
                                          Phase phase) {
    TriggerRows& rows = *row.rows;
    TriggerRowsListener* listener = rows.listener_;
    if (!listener) return;
    switch (phase) {
        case Phase::Enter:
            if (rows.phases_ & RowEnterPhase) listener->OnRowEnter(rows, row.row, other);
            break;
        case Phase::Stay:
            if (rows.phases_ & RowStayPhase) listener->OnRowStay(rows, row.row, other);
            break;
        case Phase::Exit:
            if (rows.phases_ & RowExitPhase) listener->OnRowExit(rows, row.row, other);
            break;
    }
}

// --- queries --------------------------------------------------------------------------------

template <class Fn>
void PhysicsWorld::Internal::VisitCandidates(Vector3 lo, Vector3 hi, Fn&& fn) {
    const uint32_t n = static_cast<uint32_t>(proxies_.size());
    const float inv = 1.0f / cellSize_;
    const int cx0 = CellOf(lo.x, inv), cz0 = CellOf(lo.z, inv);
    const int cx1 = CellOf(hi.x, inv), cz1 = CellOf(hi.z, inv);
    const int64_t cells =
        (static_cast<int64_t>(cx1) - cx0 + 1) * (static_cast<int64_t>(cz1) - cz0 + 1);
    if (cells > static_cast<int64_t>(n) + 16) {  // a query wider than the grid is worth
        for (uint32_t i = 0; i < n; ++i) {
            if (!cells_[i].gone) fn(i);
        }
        return;
    }
    const bool anyDisplaced = !displaced_.empty();
    const bool hashed = cellMap_.width == 0;
    const GridBounds query = {{hi.x, hi.z, -lo.x, -lo.z}};
    for (int cz = cz0; cz <= cz1; ++cz) {
        for (int cx = cx0; cx <= cx1; ++cx) {  // along a row: neighbours in memory
            const uint32_t b = Bucket(cx, cz);
            for (uint32_t e = bucketStart_[b]; e < bucketStart_[b + 1]; ++e) {
                const GridEntry& entry = grid_[e];
                // Laid out row by row, a bucket is this cell; the cells outside the rectangle
                // share an empty one.
                if (hashed) {
                    const ProxyCells& at = cells_[entry.proxy];
                    if (at.cx0 + entry.dx != cx || at.cz0 + entry.dz != cz) continue;
                }
                // Once per proxy: in the first cell it shares with the query.
                const auto starts = static_cast<uint8_t>((cx == cx0 ? FIRST_COLUMN : 0) |
                                                         (cz == cz0 ? FIRST_ROW : 0));
                if (!FirstShared(entry.first, starts)) continue;
                if (!Within(gridBounds_[e], query)) continue;
                if (anyDisplaced && cells_[entry.proxy].displaced) continue;
                fn(entry.proxy);
            }
        }
    }
    for (uint32_t big : bigProxies_) {
        if (!cells_[big].displaced) fn(big);
    }
    for (uint32_t moved : displaced_) {
        if (cells_[moved].gone) continue;
        const Bounds& b = proxies_[moved].bounds;
        if (b.min.x > hi.x || b.max.x < lo.x || b.min.z > hi.z || b.max.z < lo.z) continue;
        fn(moved);
    }
}

void PhysicsWorld::Internal::OverlapShape(const WorldShape& query, int32_t mask, bool withRows,
                                          std::vector<uint32_t>& out) {
    out.clear();
    SyncIfStale();
    const Bounds qb = query.ComputeBounds();
    VisitCandidates(qb.min, qb.max, [&](uint32_t i) {
        const Proxy& p = proxies_[i];
        if (!qb.Intersects(p.bounds) || !LayerMask::Contains(mask, p.layer)) return;
        if (!withRows && (p.flags & ROW)) return;
        if (!Overlap(query, ShapeOf(i))) return;
        out.push_back(i);
    });
    std::sort(out.begin(), out.end());  // registration order
}

namespace {
WorldShape SphereQuery(Vector3 center, float radius) {
    WorldShape s;
    s.kind = WorldShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}
WorldShape BoxQuery(Vector3 center, Vector3 halfExtents, Quaternion orientation) {
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.center = center;
    s.rotation = orientation;
    s.halfExtents = {Mathf::Abs(halfExtents.x), Mathf::Abs(halfExtents.y),
                     Mathf::Abs(halfExtents.z)};
    return s;
}
}  // namespace

std::vector<Collider*> PhysicsWorld::Internal::BorrowList() {
    if (lendable_.empty()) return {};
    std::vector<Collider*> list = std::move(lendable_.back());
    lendable_.pop_back();
    return list;
}

void PhysicsWorld::Internal::ReturnList(std::vector<Collider*> list) {
    list.clear();
    lendable_.push_back(std::move(list));
}

void PhysicsWorld::Internal::OverlapSphere(Vector3 center, float radius, int32_t mask,
                                           std::vector<Collider*>& results) {
    results.clear();
    if (!(radius >= 0.0f)) return;
    OverlapShape(SphereQuery(center, radius), mask, false, queryHits_);
    for (uint32_t i : queryHits_)
        results.push_back(proxies_[i].collider);
}

int PhysicsWorld::Internal::OverlapSphereNonAlloc(Vector3 center, float radius,
                                                  std::span<Collider*> results, int32_t mask) {
    if (!(radius >= 0.0f)) return 0;
    OverlapShape(SphereQuery(center, radius), mask, false, queryHits_);
    const size_t count = std::min(queryHits_.size(), results.size());
    for (size_t k = 0; k < count; ++k)
        results[k] = proxies_[queryHits_[k]].collider;
    return static_cast<int>(count);
}

std::vector<Collider*> PhysicsWorld::Internal::OverlapBox(Vector3 center, Vector3 halfExtents,
                                                          Quaternion orientation, int32_t mask) {
    std::vector<Collider*> result;
    OverlapShape(BoxQuery(center, halfExtents, orientation), mask, false, queryHits_);
    result.reserve(queryHits_.size());
    for (uint32_t i : queryHits_)
        result.push_back(proxies_[i].collider);
    return result;
}

int PhysicsWorld::Internal::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents,
                                               std::span<Collider*> results, Quaternion orientation,
                                               int32_t mask) {
    OverlapShape(BoxQuery(center, halfExtents, orientation), mask, false, queryHits_);
    const size_t count = std::min(queryHits_.size(), results.size());
    for (size_t k = 0; k < count; ++k)
        results[k] = proxies_[queryHits_[k]].collider;
    return static_cast<int>(count);
}

// Between steps every proxy that is not gone has its member at its index.
void PhysicsWorld::Internal::HitsOf(const std::vector<uint32_t>& proxies,
                                    std::vector<PhysicsHit>& results) const {
    for (uint32_t i : proxies)
        results.push_back(HitOf(i));
}

int PhysicsWorld::Internal::HitsOf(const std::vector<uint32_t>& proxies,
                                   std::span<PhysicsHit> results) const {
    const size_t count = std::min(proxies.size(), results.size());
    for (size_t k = 0; k < count; ++k)
        results[k] = HitOf(proxies[k]);
    return static_cast<int>(count);
}

void PhysicsWorld::Internal::OverlapSphereHits(Vector3 center, float radius, int32_t mask,
                                               std::vector<PhysicsHit>& results) {
    results.clear();
    if (!(radius >= 0.0f)) return;
    OverlapShape(SphereQuery(center, radius), mask, true, queryHits_);
    HitsOf(queryHits_, results);
}

int PhysicsWorld::Internal::OverlapSphereHitsNonAlloc(Vector3 center, float radius,
                                                      std::span<PhysicsHit> results, int32_t mask) {
    if (!(radius >= 0.0f)) return 0;
    OverlapShape(SphereQuery(center, radius), mask, true, queryHits_);
    return HitsOf(queryHits_, results);
}

void PhysicsWorld::Internal::OverlapBoxHits(Vector3 center, Vector3 halfExtents,
                                            Quaternion orientation, int32_t mask,
                                            std::vector<PhysicsHit>& results) {
    results.clear();
    OverlapShape(BoxQuery(center, halfExtents, orientation), mask, true, queryHits_);
    HitsOf(queryHits_, results);
}

int PhysicsWorld::Internal::OverlapBoxHitsNonAlloc(Vector3 center, Vector3 halfExtents,
                                                   std::span<PhysicsHit> results,
                                                   Quaternion orientation, int32_t mask) {
    OverlapShape(BoxQuery(center, halfExtents, orientation), mask, true, queryHits_);
    return HitsOf(queryHits_, results);
}

// Rays are rare (a tap, a look): every collider's bounds are tested, no grid walk. Rows are
// not hit (a ray's hit names a collider).
std::vector<RaycastHit> PhysicsWorld::Internal::RaycastAll(const Ray& ray, float maxDistance,
                                                           int32_t mask) {
    std::vector<RaycastHit> hits;
    if (ray.direction == Vector3::Zero() || !(maxDistance >= 0.0f)) return hits;
    SyncIfStale();
    std::vector<std::pair<RaycastHit, uint32_t>> found;
    for (uint32_t i = 0; i < proxies_.size(); ++i) {
        const Proxy& p = proxies_[i];
        if (cells_[i].gone || (p.flags & ROW) || !LayerMask::Contains(mask, p.layer)) continue;
        if (!RayBounds(ray, p.bounds, maxDistance)) continue;
        RaycastHit hit;
        if (!RayShape(ray, ColliderShape(i), maxDistance, hit)) continue;
        hit.collider = p.collider;
        found.push_back({hit, i});
    }
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
        return x.first.distance != y.first.distance ? x.first.distance < y.first.distance
                                                    : x.second < y.second;
    });
    hits.reserve(found.size());
    for (const auto& f : found)
        hits.push_back(f.first);
    return hits;
}

// --- PhysicsWorld ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : internal_(std::make_unique<Internal>(scene)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Register(Collider& c) {
    internal_->Register(c);
}
void PhysicsWorld::Unregister(Collider& c) {
    internal_->Unregister(c);
}
void PhysicsWorld::Register(Rigidbody& b) {
    internal_->Register(b);
}
void PhysicsWorld::Unregister(Rigidbody& b) {
    internal_->Unregister(b);
}

void PhysicsWorld::AddBlock(TriggerRows& rows) {
    internal_->AddBlock(rows);
}
void PhysicsWorld::RemoveBlock(TriggerRows& rows) {
    internal_->RemoveBlock(rows);
}
void PhysicsWorld::Register(TriggerRows& rows, uint32_t row) {
    internal_->Register(rows, row);
}
void PhysicsWorld::Unregister(TriggerRows& rows, uint32_t row) {
    internal_->Unregister(rows, row);
}
void PhysicsWorld::NoteRowMoved(TriggerRows& rows, uint32_t row) {
    internal_->NoteRowMoved(rows, row);
}
void PhysicsWorld::NoteRowsChanged() {
    internal_->NoteRowsChanged();
}

void PhysicsWorld::Step(float dt) {
    internal_->Step(dt, gravity);
}
void PhysicsWorld::SyncTransforms() {
    internal_->Sync();
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int32_t mask) {
    std::vector<Collider*> result;
    internal_->OverlapSphere(center, radius, mask, result);
    return result;
}
void PhysicsWorld::OverlapSphere(Vector3 center, float radius, int32_t mask,
                                 std::vector<Collider*>& results) {
    internal_->OverlapSphere(center, radius, mask, results);
}
std::vector<Collider*> PhysicsWorld::BorrowList() {
    return internal_->BorrowList();
}
void PhysicsWorld::ReturnList(std::vector<Collider*> list) {
    internal_->ReturnList(std::move(list));
}
int PhysicsWorld::OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results,
                                        int32_t mask) {
    return internal_->OverlapSphereNonAlloc(center, radius, results, mask);
}
std::vector<Collider*> PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents,
                                                Quaternion orientation, int32_t mask) {
    return internal_->OverlapBox(center, halfExtents, orientation, mask);
}
int PhysicsWorld::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents,
                                     std::span<Collider*> results, Quaternion orientation,
                                     int32_t mask) {
    return internal_->OverlapBoxNonAlloc(center, halfExtents, results, orientation, mask);
}
void PhysicsWorld::OverlapSphereHits(Vector3 center, float radius, int32_t mask,
                                     std::vector<PhysicsHit>& results) {
    internal_->OverlapSphereHits(center, radius, mask, results);
}
int PhysicsWorld::OverlapSphereHitsNonAlloc(Vector3 center, float radius,
                                            std::span<PhysicsHit> results, int32_t mask) {
    return internal_->OverlapSphereHitsNonAlloc(center, radius, results, mask);
}
void PhysicsWorld::OverlapBoxHits(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                  int32_t mask, std::vector<PhysicsHit>& results) {
    internal_->OverlapBoxHits(center, halfExtents, orientation, mask, results);
}
int PhysicsWorld::OverlapBoxHitsNonAlloc(Vector3 center, Vector3 halfExtents,
                                         std::span<PhysicsHit> results, Quaternion orientation,
                                         int32_t mask) {
    return internal_->OverlapBoxHitsNonAlloc(center, halfExtents, results, orientation, mask);
}
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int32_t mask) {
    return internal_->RaycastAll(ray, maxDistance, mask);
}
bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int32_t mask) {
    std::vector<RaycastHit> hits = internal_->RaycastAll(ray, maxDistance, mask);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

int PhysicsWorld::ColliderCount() const {
    return internal_->ColliderCount();
}
int PhysicsWorld::BodyCount() const {
    return internal_->BodyCount();
}
int PhysicsWorld::RowCount() const {
    return internal_->RowCount();
}
int PhysicsWorld::ContactCount() const {
    return internal_->ContactCount();
}

}  // namespace dg
