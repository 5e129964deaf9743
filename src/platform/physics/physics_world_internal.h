#pragma once

// The physics world's own structures: the proxies, the grid, the contacts and the passes over
// them. Only physics_world.cpp includes this; the rest of the engine and the game go through
// PhysicsWorld.

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/ray.h"
#include "platform/math/vector3.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/physics_world.h"

namespace dg {

class GameObject;
class Transform;

// Everything a PhysicsWorld holds. Each pass is a member, so it reaches its lists through one
// pointer for the whole pass.
class PhysicsWorld::Internal {
public:
    explicit Internal(Scene& scene);
    ~Internal();
    Internal(const Internal&) = delete;
    Internal& operator=(const Internal&) = delete;

    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& b);
    void Unregister(Rigidbody& b);
    void AddBlock(TriggerRows& rows);
    void RemoveBlock(TriggerRows& rows);
    void Register(TriggerRows& rows, uint32_t row);
    void Unregister(TriggerRows& rows, uint32_t row);
    void NoteRowMoved(TriggerRows& rows, uint32_t row);
    void NoteRowsChanged() { stale_ = true; }

    void Step(float dt, Vector3 gravity);
    void Sync();

    void OverlapSphere(Vector3 center, float radius, int32_t mask, std::vector<Collider*>& results);
    std::vector<Collider*> BorrowList();
    void ReturnList(std::vector<Collider*> list);
    int OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results,
                              int32_t mask);
    std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                      int32_t mask);
    int OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Collider*> results,
                           Quaternion orientation, int32_t mask);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int32_t mask);
    // Colliders and rows; rows are found only through these.
    void OverlapSphereHits(Vector3 center, float radius, int32_t mask,
                           std::vector<PhysicsHit>& results);
    int OverlapSphereHitsNonAlloc(Vector3 center, float radius, std::span<PhysicsHit> results,
                                  int32_t mask);
    void OverlapBoxHits(Vector3 center, Vector3 halfExtents, Quaternion orientation, int32_t mask,
                        std::vector<PhysicsHit>& results);
    int OverlapBoxHitsNonAlloc(Vector3 center, Vector3 halfExtents, std::span<PhysicsHit> results,
                               Quaternion orientation, int32_t mask);

    int ColliderCount() const;
    int BodyCount() const;
    int RowCount() const { return static_cast<int>(rowCount_); }
    int ContactCount() const { return static_cast<int>(lastKeys_.size()); }

private:
    // A registered collider or row as the last sync saw it, in three parts: what the pair
    // tests and the contact events read (one cache line, met in random order by the pair
    // loop), where it sits in the grid (ProxyCells), and a collider's whole shape (shapes_).
    struct alignas(64) Proxy {
        Bounds bounds;
        Vector3 center;  // spheres; boxes are tested with the whole shape
        float radius;
        Collider* collider;  // nullptr for a row (read its member)
        Rigidbody* body;
        uint32_t stamp;
        uint16_t hooks;  // the hooks overridden on its object and its body's object
        uint8_t layer;
        uint8_t flags;  // TRIGGER, DYNAMIC (has a body that is simulated), SPHERE, ROW
    };
    // A row is a trigger sphere with a body of its own, which it has no pointer for: ROW says
    // its null body is not shared with a static collider's.
    static constexpr uint8_t TRIGGER = 1, DYNAMIC = 2, SPHERE = 4, ROW = 8;
    // One registered collider or row, in registration order (a proxy's index is its
    // member's once a sync has read them). A hole has neither.
    struct Member {
        Collider* collider;
        uint32_t block;  // a row: its block in blocks_; NO_BLOCK for a collider or a hole
        uint32_t row;    // a collider: its shape's slot in shapes_
    };
    static constexpr uint32_t NO_BLOCK = ~0u;
    // Where a proxy sits in the grid, kept apart from its shape: the grid build reads these of
    // every proxy in turn, and a row (a sphere whose center and radius are in its proxy) has
    // no shape of its own to keep.
    struct ProxyCells {
        int cx0, cz0, cx1, cz1;  // grid cells covered (inclusive)
        bool big;                // too many cells: tested against everything instead
        // Moved off its grid entries since the grid was built (queries test it on the side).
        bool displaced;
        bool gone;  // its collider left the world since the grid was built
    };
    // One cell a proxy covers, as the steps from its first cell (the proxy's cells say where
    // that is); its x–z bounds are kept beside it in gridBounds_. Where cells are laid out row
    // by row a bucket is one cell, so the cell itself is read only in a hashed grid.
    struct GridEntry {
        uint32_t proxy;
        uint8_t layer;   // within a bucket, entries are grouped by layer
        uint8_t dx, dz;  // at most 31: a proxy that is not big covers at most 32 cells
        // The cell is in the proxy's first column / row (dx, dz 0), for the pair loop.
        uint8_t first;
    };
    // A pair (or a query) takes a proxy only in the first cell they share, where one of the
    // two starts on both axes: the cell is in the proxy's first column / row.
    static constexpr uint8_t FIRST_COLUMN = 1, FIRST_ROW = 2;
    // Two sides (entries, or an entry and a query) meet in the first cell they share when,
    // on each axis, one of them starts there.
    static bool FirstShared(uint8_t a, uint8_t b) { return (a | b) == (FIRST_COLUMN | FIRST_ROW); }

    // An entry's bounds as (min x, min z, -max x, -max z): two boxes overlap when each
    // value of one is at most the matching value of the other's (max x, max z, -min x,
    // -min z), one four-wide comparison. Most candidates of the pair and query loops are
    // rejected on these alone.
    struct alignas(16) GridBounds {
        float v[4];
    };
    static GridBounds EntryBounds(const Bounds& b);
    static GridBounds KeyOf(const GridBounds& b);  // the other side of the comparison
    static bool Within(const GridBounds& entry, const GridBounds& key);
    // A pair found in this step: its two proxies (a < b; the stamps rise with the proxies, so
    // this is also the order of their stamps, the order of the list). Colliders, bodies and
    // hooks are read from the proxies, which stay put until the callbacks run.
    struct Contact {
        uint32_t a, b;
        uint32_t solid;  // solid pairs: their push in solids_; TRIGGER_PAIR for triggers
    };
    static constexpr uint32_t TRIGGER_PAIR = ~0u;
    static uint64_t PairKey(uint32_t stampA, uint32_t stampB) {
        return (uint64_t{stampA} << 32) | stampB;
    }
    struct Solid {
        Vector3 normal;  // from a toward b
        float depth;
    };
    // The pair search writes into blocks taken from one pool as each range needs them, so the
    // contacts are held once at their total, not in each range's list at its own peak.
    struct PairBlock {
        static constexpr uint32_t CAPACITY = 256;
        uint32_t count = 0;
        uint32_t range = 0;  // its solids are in that range's list
        Contact contacts[CAPACITY];
    };
    enum class Phase : uint8_t { Enter, Stay, Exit };
    // A call to make. The callbacks may move the proxies (a query syncs them), so an event
    // keeps the colliders themselves; their objects are theirs for life, read when called.
    struct Event {
        Collider* a;
        Collider* b;
        // The objects of the colliders' bodies, when another object (read while the events
        // are made): their pair in bodyObjects_, or NO_BODY_OBJECTS.
        uint32_t bodyObjects;
        bool trigger;
        Phase phase;
        // A side is a row (its collider is then nullptr): bodyObjects is in rowSides_.
        bool rows;
    };
    static constexpr uint32_t NO_BODY_OBJECTS = ~0u;
    struct BodyObjects {
        GameObject* a;
        GameObject* b;
    };
    // The rows of an event with a row in it: a side whose collider is nullptr is row rowA of
    // rowsA (or rowB of rowsB). A block destroyed during the dispatch has its sides cleared
    // (rows nullptr), and the calls naming them are dropped.
    struct RowSides {
        TriggerRows* rowsA;
        TriggerRows* rowsB;
        uint32_t rowA, rowB;
        uint32_t bodyObjects;  // the colliders' bodies' objects, as in Event
    };
    // What a pair of colliders makes, whether or not their shapes touch.
    enum class PairKind : uint8_t { None, Trigger, Solid };
    static PairKind KindOf(const Proxy& a, const Proxy& b, const PhysicsSettings& settings);

    Rigidbody* BodyOf(Collider& c);

    void Integrate(float dt, Vector3 gravity);
    void RefitIfRoomy();
    void SyncIfStale();
    void FillProxy(uint32_t index, Collider& c);
    void FillRow(uint32_t index, const TriggerRows& rows, uint32_t row);
    void FillMember(uint32_t index);
    int64_t PlaceProxy(uint32_t index);  // its cells and big flag; returns its cell count
    // The same, with 1 / cellSize_ worked out by the caller (a pass over every proxy).
    [[gnu::always_inline]] inline int64_t PlaceProxy(uint32_t index, float inverseCell);
    // A proxy's whole shape as the last read saw it (a row's is its sphere).
    WorldShape ShapeOf(uint32_t index) const;
    // A collider's, which every proxy that is not a sphere is.
    const WorldShape& ColliderShape(uint32_t index) const { return shapes_[members_[index].row]; }
    // The cell of a grid entry (hashed buckets hold several).
    bool SameCell(const GridEntry& e, const GridEntry& f) const;
    void RefreshMoved();
    void RefreshSubtree(const Transform& t);
    void RefreshProxy(uint32_t index);
    void BuildGrid();
    uint32_t Bucket(int cx, int cz) const;
    void GatherPairs();
    // What one range of buckets is writing (ranges are searched in parallel).
    struct PairList {
        PairBlock* block = nullptr;  // being filled
        std::vector<Solid> solids;
    };
    PairBlock& TakeBlock(uint32_t range);  // safe from several ranges at once
    void GatherRange(uint32_t range, uint32_t firstBucket, uint32_t endBucket, PairList& out);
    void TestEntries(uint32_t range, uint32_t p, uint32_t from, uint32_t to, PairList& out);
    void ConsiderPair(uint32_t range, uint32_t i, uint32_t j, PairList& out);
    void SortContacts(size_t lists);
    void Separate();
    void MakeEvents();
    // The hook bit a contact event of this kind and phase calls.
    static uint16_t HookOf(bool trigger, Phase phase);
    static uint16_t RowHookOf(Phase phase);
    // The hook bit a contact event of this pair calls (a pair with a row: the row hooks).
    static uint16_t HookOf(const Proxy& a, const Proxy& b, bool trigger, Phase phase);
    void Dispatch();
    void PushEvent(uint32_t a, uint32_t b, bool trigger, Phase phase);
    // The row paths are kept out of line, so the colliders' loops stay as small as they were
    // (inlined, they cost the colliders' events a few percent).
    [[gnu::noinline]] void PushRowEvent(uint32_t a, uint32_t b, Phase phase);
    // Inlined into the dispatch loop, as the compiler did before the row paths came.
    // Calls `call(component)` for every component of `go` that overrides a hook of `wanted`
    // and is active, enabled and alive, in order (components a callback adds wait for the
    // next step); `call` returns false to stop.
    template <class Call>
    [[gnu::always_inline]] inline static void CallHooked(GameObject& go, uint16_t wanted,
                                                         Call&& call);
    [[gnu::always_inline]] inline void Deliver(GameObject& own, GameObject* bodyObject,
                                               Collider& other, bool trigger, Phase phase);
    [[gnu::noinline]] void DeliverRowSides(const Event& e);
    // A collider's side of a contact with a row (`rows` is read before each call: a call may
    // destroy the block), and a row's side (to its block's listener).
    void DeliverToCollider(GameObject& own, GameObject* bodyObject, TriggerRows* const& rows,
                           uint32_t row, Phase phase);
    static void DeliverToRow(const PhysicsHit& row, const PhysicsHit& other, Phase phase);
    PhysicsHit HitOf(uint32_t proxy) const;
    // The proxy of a stamp, or -1 when its collider has left.
    int64_t FindByStamp(uint32_t stamp) const;

    // Calls fn(proxyIndex) once for each proxy whose cells meet the x–z box [lo, hi].
    template <class Fn>
    void VisitCandidates(Vector3 lo, Vector3 hi, Fn&& fn);
    // Proxies met by the shape, rows among them only when asked.
    void OverlapShape(const WorldShape& query, int32_t mask, bool withRows,
                      std::vector<uint32_t>& out);
    void HitsOf(const std::vector<uint32_t>& proxies, std::vector<PhysicsHit>& results) const;
    int HitsOf(const std::vector<uint32_t>& proxies, std::span<PhysicsHit> results) const;

    Scene& scene_;
    const PhysicsSettings& settings_;

    std::vector<Member> members_;       // colliders and rows, registration order, with holes
    std::vector<TriggerRows*> blocks_;  // the blocks made on this world; holes are nullptr
    std::vector<uint32_t> freeBlocks_;  // holes of blocks_
    uint32_t rowCount_ = 0;
    std::vector<Rigidbody*> bodies_;
    std::vector<uint8_t> bodyWork_;  // integrating: the bodies that move this step
    int memberHoles_ = 0, bodyHoles_ = 0;
    uint32_t nextStamp_ = 1;

    // What the last sync saw.
    std::vector<Proxy> proxies_;
    std::vector<ProxyCells> cells_;  // where each proxy sits in the grid
    // The colliders' world shapes, at the slot in their member (rows have none: ShapeOf).
    std::vector<WorldShape> shapes_;
    uint32_t shapeSlots_ = 0;  // slots handed out to colliders since members_ was compacted
    std::vector<uint32_t> bigProxies_;
    std::vector<uint32_t> stamps_;  // the proxies' stamps, in the same (ascending) order
    std::vector<GridEntry> grid_;
    std::vector<GridBounds> gridBounds_;
    // Each proxy's entry in its first cell (a proxy in one cell is updated there in place).
    // Kept apart from the proxies: the fill writes it in the groups' order, and a small list
    // stays in cache where the proxies' lines would be fetched and taken over one by one.
    std::vector<uint32_t> firstEntries_;
    std::vector<uint32_t> bucketStart_;
    // Which bucket a cell goes to. The passes over the grid copy it into a local first: read
    // through `this`, its fields would be loaded again after every store into the grid.
    struct CellMap {
        uint32_t mask = 0;  // hashed: bucket count - 1; dense: the empty outside bucket
        int x0 = 0, z0 = 0;
        int64_t width = 0, depth = 0;  // 0: hashed cells
        uint32_t Bucket(int cx, int cz) const;
    };
    CellMap cellMap_;
    float cellSize_ = 1.0f;
    static constexpr int CELL_SIZE_REFRESH = 50;  // grid builds between two medians at most
    size_t cellSizeCount_ = 0;                    // colliders when the median was last taken
    int buildsSinceCellSize_ = 0;
    bool stale_ = true;
    // Steps in a row that the proxies had room for more than twice their number, and the
    // most there were meanwhile.
    struct PeakWatch {
        int steps = 0;
        size_t peak = 0;
        bool Roomy(size_t used, size_t room);  // long enough to give the room back
    };
    PeakWatch colliderWatch_;
    bool stepping_ = false;
    uint64_t syncedBulkVersion_ = ~0ull;
    std::vector<uint32_t> displaced_;  // proxies with displaced set
    std::vector<uint32_t> added_;      // proxies of colliders registered since, not yet read
    std::vector<uint32_t> movedRows_;  // proxies of rows written by SetCenter/SetRadius since

    // The last step's contacts, by key, and whether each was a trigger pair; the step writes
    // its own into the next pair and the two are swapped.
    std::vector<uint64_t> lastKeys_, nextKeys_;
    std::vector<uint8_t> lastTriggers_, nextTriggers_;
    // Stamps of the colliders that left the world since the last step: their pairs end
    // without exit calls, and most ended pairs end that way (a shot taken back on its hit).
    std::vector<uint32_t> left_;
    std::vector<uint32_t> leftSet_;     // the same, hashed
    std::vector<Contact> current_;      // this step's, by key
    std::vector<uint32_t> groupStart_;  // putting current_ in order: contacts per proxy
    std::vector<Solid> solids_;
    std::vector<PairList> pairLists_;
    std::vector<uint32_t> solidBase_;                     // each range's first solid in solids_
    std::vector<std::unique_ptr<PairBlock>> pairBlocks_;  // the pool, kept between steps
    size_t pairBlocksUsed_ = 0;
    std::mutex pairBlocksMutex_;
    std::vector<uint32_t> rangeStart_;  // the first bucket of each range
    std::vector<Event> events_;
    std::vector<BodyObjects> bodyObjects_;
    std::vector<RowSides> rowSides_;
    // Grid building: entries per bucket counted by each chunk of colliders, then where the
    // chunk's next entry of each bucket goes (chunk-major: [chunk * buckets + bucket]).
    std::vector<uint32_t> chunkCursor_;
    // Grid building: what the entries of a collider in the grid need (its bounds in the
    // entries' form, first cell and how many more it spans on each axis), grouped by layer.
    struct GridSource {
        GridBounds box;
        int cx0, cz0;
        uint32_t proxy;
        uint8_t layer;
        uint8_t spanX, spanZ;  // cells past the first: at most 31 in a collider that is not big
    };
    std::vector<GridSource> gridSources_;
    // Grid building: what each chunk of colliders holds (cells, their rectangle, colliders
    // per layer and big ones), then where its colliders go in gridSources_ and bigProxies_.
    struct ChunkLayout {
        size_t entries = 0;
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        uint32_t bigs = 0;
        uint32_t layers[PhysicsSettings::LAYER_COUNT] = {};
    };
    std::vector<ChunkLayout> layouts_;  // one per block of PARALLEL_GRAIN proxies
    static size_t LayoutBlocks(size_t proxies);
    // A proxy counted into its block's layout.
    static void Tally(ChunkLayout& out, const ProxyCells& p, uint8_t layer);
    std::vector<uint32_t> bucketPartStart_;  // grid building: first entry of each bucket range
    std::vector<float> halfWidths_;          // grid building: the cell size's median
    std::vector<uint32_t> queryHits_;        // proxies found by the last overlap query
    std::vector<Rigidbody*> separated_;      // bodies pushed apart in this step
    std::vector<std::vector<Collider*>> lendable_;
};

}  // namespace dg
