/*
 * Plays a reduced crowd fight over parallel arrays, one index per mob or per bullet. Each Frame
 * moves the craft, runs the contact step when enough time has built up, then steers the mobs,
 * moves the bullets and now and then brings strays back. The contact step only flags a bullet as
 * hit; the bullet pass later in the same frame fires it again and clears the flag. Mob loops run
 * in parallel and write only their own mob's entries, while the muzzle cursor and shot angle are
 * advanced on the calling thread alone.
 */
#include "floor_kernel.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "frame_world.h"
#include "platform/jobs/parallel_for.h"

namespace dg::bench {

namespace {
constexpr float CRAFT_SPEED = FrameWorld::CRAFT_SPEED;  // the same lane as the frame's craft
constexpr float LANE = FrameWorld::LANE;
constexpr float BOX_X = 50.0f, BOX_Z = 40.0f;
constexpr float SPAWN_INSIDE = 8.0f, SPAWN_OUTSIDE = 40.0f;  // the waves' ring
constexpr float STEP = 0.02f;
constexpr float STRAY_PERIOD = 0.3f;
constexpr float BULLET_SPEED = 8.0f;    // the barrage's
constexpr float BULLET_RADIUS = 0.35f;  // the record's trigger
constexpr float BULLET_LIFE = 7.0f;
constexpr float MODULE_RADIUS = 1.1f;  // the module trigger's half width
constexpr float GOLDEN_ANGLE = 2.39996323f;
constexpr float TURN = 6.2831853f;
constexpr int WARM_UP_FRAMES = FrameWorld::WARM_UP_FRAMES;
// The widest search is 2 * (1 + 0.35) = 2.7 units, so a large mob visits at most 3 cells per axis;
// the smaller kinds, at 1.9 and 1.7, visit at most 2.
constexpr float CELL = 2.5f;
constexpr uint32_t BUCKETS = 4096;  // a power of two

// Runs `body(begin, end)` over [0, n) in slices of the game's job grain, on the threads of
// the caller's arena.
template <class Body>
void Split(size_t n, const Body& body) {
    tbb::parallel_for(tbb::blocked_range<size_t>(0, n, JOB_GRAIN_SIZE),
                      [&](const tbb::blocked_range<size_t>& r) { body(r.begin(), r.end()); });
}

// A well-mixed 32-bit value of two: a random draw any thread can make on its own.
uint32_t Mix(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    return h;
}
float Unit(uint32_t h) {
    // Dropping 8 bits leaves 24, which a float holds exactly, so the largest result is 16777215 /
    // 16777216 and 1 is never returned.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

uint32_t Bucket(int cx, int cz) {
    // The casts give negative cells a defined wrap-around, and the mask is a modulo only while
    // BUCKETS is a power of two. Different cells can share a bucket, so a lookup must also compare
    // the cells.
    uint32_t h = static_cast<uint32_t>(cx) * 0x9E3779B1u ^ static_cast<uint32_t>(cz) * 0x85EBCA77u;
    h ^= h >> 15;
    return h & (BUCKETS - 1);
}
int CellOf(float v) {
    // Rounds down, not toward zero: -1 / 2.5 = -0.4 gives cell -1, where a plain cast would give 0
    // and make that cell twice as wide.
    return static_cast<int>(std::floor(v * (1.0f / CELL)));
}

// The craft's guns at their first level, laid out as in the frame benchmark: riflemen on the
// edges (three soldiers), tanks in the corners (one), forward turrets inside (two).
struct GunKind {
    int soldiers;
    float damage, knockback;
};
constexpr GunKind RIFLE{3, 5.0f, 0.04f};
constexpr GunKind TANK{1, 16.0f, 0.08f};
constexpr GunKind TURRET{2, 6.0f, 0.05f};
GunKind GunAt(int x, int z) {
    // Corners must be tested first, as they also satisfy the edge test: (4, 4) is a tank, (4, 0) a
    // rifle, (2, 0) a turret.
    if ((x == -4 || x == 4) && (z == -4 || z == 4)) return TANK;
    if (x == -4 || x == 4 || z == -4 || z == 4) return RIFLE;
    return TURRET;
}
}  // namespace

// Advances the shared seed_, so it must stay on one thread. Only the constructor draws from it,
// which makes the starting scene the same for equal arguments.
float FloorKernel::Random01() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

FloorKernel::FloorKernel(int mobs, int records, int inFlight) {
    const int bullets = records;
    inFlight_ = static_cast<size_t>(std::clamp(inFlight, 0, records));
    // Around the empty centre stand 4 corner guns, 12 on the edges and 8 inside: 4 * 1 + 12 * 3 +
    // 8 * 2 = 56 muzzles. Their index is stored in a uint8_t, so the list must not grow past 256.
    for (int z = -4; z <= 4; z += 2) {
        for (int x = -4; x <= 4; x += 2) {
            if (x == 0 && z == 0) continue;
            const GunKind gun = GunAt(x, z);
            for (int s = 0; s < gun.soldiers; ++s)
                muzzles_.push_back({float(x), float(z), gun.damage, gun.knockback});
        }
    }
    const size_t n = static_cast<size_t>(mobs);
    mx_.resize(n), mz_.resize(n), dx_.resize(n), dz_.resize(n), speed_.resize(n), radius_.resize(n);
    health_.resize(n), fullHealth_.resize(n);
    // The three kinds of the frame benchmark: speeds 3, 5, 2; radii 0.6, 0.5, 1; healths 5,
    // 5, 30.
    const float speeds[3] = {3.0f, 5.0f, 2.0f};
    const float radii[3] = {0.6f, 0.5f, 1.0f};
    const float healths[3] = {5.0f, 5.0f, 30.0f};
    for (size_t i = 0; i < n; ++i) {
        const float r = 8.0f + 32.0f * Random01();
        const float a = 6.2831853f * Random01();
        mx_[i] = r * std::cos(a);
        mz_[i] = r * std::sin(a);
        // Splits the mobs into three nearly equal runs; with 500 mobs, 0 to 166 get kind 0, 167 to
        // 333 kind 1 and the rest kind 2.
        const size_t k = i * 3 / n;
        speed_[i] = speeds[k];
        radius_[i] = radii[k];
        health_[i] = fullHealth_[i] = healths[k];
    }
    const size_t b = static_cast<size_t>(bullets);
    bx_.resize(b), bz_.resize(b), bvx_.resize(b), bvz_.resize(b), bage_.resize(b);
    bhit_.resize(b), bmuzzle_.resize(b);
    for (size_t i = 0; i < b; ++i) {
        // Refire comes first because it sets the velocity and zeroes the age; the bullet is then
        // given a random age and moved along its path to match.
        Refire(static_cast<int>(i));
        bage_[i] = BULLET_LIFE * Random01();  // spread over their lives
        bx_[i] += bvx_[i] * bage_[i];
        bz_[i] += bvz_[i] * bage_[i];
    }
    ex_.resize(b), ez_.resize(b), ecx_.resize(b), ecz_.resize(b), eid_.resize(b);
    itemCell_.resize(b);
    cellStart_.resize(BUCKETS + 1);
    for (int i = 0; i < WARM_UP_FRAMES; ++i)  // the frame world's warm-up
        Frame();
    // Clears what the warm-up counted, so the totals cover only frames the caller plays.
    contacts_ = 0;
    hits_ = 0;
    kills_ = 0;
}

void FloorKernel::Respawn(size_t i) {
    // Drawn from the mob and frame numbers with no shared state, so parallel slices can call this.
    // Speed and radius stay untouched, which keeps the mob's kind.
    const uint32_t h = Mix(static_cast<uint32_t>(i), frame_);
    const float r = SPAWN_INSIDE + (SPAWN_OUTSIDE - SPAWN_INSIDE) * Unit(h);
    const float a = TURN * Unit(Mix(h, 0x5bd1e995u));
    mx_[i] = cx_ + r * std::cos(a);
    mz_[i] = r * std::sin(a);
    health_[i] = fullHealth_[i];
}

// Straight out of the next muzzle, each shot turned by the golden angle from the last.
void FloorKernel::Refire(int i) {
    const size_t m = nextMuzzle_;
    nextMuzzle_ = (nextMuzzle_ + 1) % muzzles_.size();
    angle_ = std::fmod(angle_ + GOLDEN_ANGLE, TURN);
    bx_[i] = cx_ + muzzles_[m].x;
    bz_[i] = muzzles_[m].z;
    bvx_[i] = BULLET_SPEED * std::cos(angle_);
    bvz_[i] = BULLET_SPEED * std::sin(angle_);
    bage_[i] = 0.0f;
    bhit_[i] = 0;
    bmuzzle_[i] = static_cast<uint8_t>(m);
}

void FloorKernel::Frame() {
    ++frame_;
    if (cx_ > LANE) heading_ = -1.0f;
    if (cx_ < -LANE) heading_ = 1.0f;
    cx_ += heading_ * CRAFT_SPEED * FRAME;
    accumulator_ += FRAME;
    // At 1/60 s per frame and 0.02 s per step, six frames hold five steps and the first has none.
    // The small tolerance accepts a sum that rounding left just short of a step.
    while (accumulator_ + 1e-7 >= STEP) {
        accumulator_ -= STEP;
        CountContacts();
    }
    Steer();
    MoveBullets();
    strayTimer_ -= FRAME;
    if (strayTimer_ <= 0.0f) {
        // Adding the period instead of resetting the timer carries the overshoot on, so the
        // average interval stays 0.3 s.
        strayTimer_ += STRAY_PERIOD;
        ReturnStrays();
    }
}

void FloorKernel::Steer() {
    const float tx = cx_, tz = 0.0f;
    Split(mx_.size(), [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            const float ex = tx - mx_[i], ez = tz - mz_[i];
            const float len2 = ex * ex + ez * ez;
            // A mob practically on the target gets a zero direction and stays put, which avoids
            // dividing by zero.
            const float inv = len2 > 1e-10f ? 1.0f / std::sqrt(len2) : 0.0f;
            dx_[i] = ex * inv;
            dz_[i] = ez * inv;
            const float step = speed_[i] * FRAME;
            mx_[i] += dx_[i] * step;
            mz_[i] += dz_[i] * step;
        }
    });
}

void FloorKernel::MoveBullets() {
    const size_t b = bx_.size();
    // Not split over threads, because Refire advances the shared muzzle cursor and angle. A
    // refired bullet skips the move and starts its frame at the muzzle.
    for (size_t i = 0; i < b; ++i) {
        bage_[i] += FRAME;
        if (bhit_[i] || bage_[i] > BULLET_LIFE) {
            Refire(static_cast<int>(i));
            continue;
        }
        bx_[i] += bvx_[i] * FRAME;
        bz_[i] += bvz_[i] * FRAME;
    }
}

void FloorKernel::ReturnStrays() {
    Split(mx_.size(), [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            if (std::fabs(mx_[i] - cx_) <= BOX_X && std::fabs(mz_[i]) <= BOX_Z) continue;
            const float a = TURN * Unit(Mix(static_cast<uint32_t>(i), frame_ ^ 0xA5A5A5A5u));
            // The circle's radius is 0.8 * 50 = 40, equal to BOX_Z, so the new place lies within
            // the box on both axes.
            mx_[i] = cx_ + std::cos(a) * (0.8f * BOX_X);
            mz_[i] = std::sin(a) * (0.8f * BOX_X);
        }
    });
}

// The bullets in flight go into the hash (counting sort by bucket, copied out in bucket order
// with their cells); every mob then visits the cells its circle reaches, widened by a bullet's
// radius, and tests the modules when it is near the craft at all. Only a bullet's first touch
// hits.
void FloorKernel::CountContacts() {
    const size_t flying = inFlight_;
    std::fill(cellStart_.begin(), cellStart_.end(), 0u);
    for (size_t i = 0; i < flying; ++i) {
        itemCell_[i] = Bucket(CellOf(bx_[i]), CellOf(bz_[i]));
        // Counting one slot ahead lets the running sum turn counts into starts: counts 2, 0, 3
        // become starts 0, 2, 2 with 5 as the end.
        ++cellStart_[itemCell_[i] + 1];
    }
    for (uint32_t c = 0; c < BUCKETS; ++c)
        cellStart_[c + 1] += cellStart_[c];
    for (size_t i = 0; i < flying; ++i) {
        const uint32_t e = cellStart_[itemCell_[i]]++;
        ex_[e] = bx_[i], ez_[e] = bz_[i];
        ecx_[e] = CellOf(bx_[i]), ecz_[e] = CellOf(bz_[i]);
        eid_[e] = static_cast<uint32_t>(i);
    }
    // Starts 0, 2, 2 have become 2, 2, 5 by now; shifting up by one restores them. It runs
    // downward so that each value is read before it is overwritten.
    for (uint32_t c = BUCKETS; c > 0; --c)  // the fill moved each start to its end
        cellStart_[c] = cellStart_[c - 1];
    cellStart_[0] = 0;

    const float craftReach = 4.0f + MODULE_RADIUS;
    std::atomic<int64_t> contacts{0}, hits{0}, kills{0};
    Split(mx_.size(), [&](size_t begin, size_t end) {
        int64_t touched = 0, hit = 0, killed = 0;
        for (size_t m = begin; m < end; ++m) {
            const float x = mx_[m], z = mz_[m], r = radius_[m];
            // Cheap rejection: outside this square around the craft a mob cannot reach even the
            // outermost modules, so the 25 circle tests are skipped.
            if (std::fabs(x - cx_) <= craftReach + r && std::fabs(z) <= craftReach + r) {
                for (int mz = -4; mz <= 4; mz += 2) {
                    for (int mx = -4; mx <= 4; mx += 2) {
                        const float ex = cx_ + float(mx) - x, ez = float(mz) - z;
                        const float rr = r + MODULE_RADIUS;
                        touched += ex * ex + ez * ez <= rr * rr ? 1 : 0;
                    }
                }
            }
            const float reach = r + BULLET_RADIUS;
            const int x0 = CellOf(x - reach), x1 = CellOf(x + reach);
            const int z0 = CellOf(z - reach), z1 = CellOf(z + reach);
            bool dead = false;
            for (int gz = z0; gz <= z1 && !dead; ++gz) {
                for (int gx = x0; gx <= x1 && !dead; ++gx) {
                    const uint32_t b = Bucket(gx, gz);
                    for (uint32_t e = cellStart_[b]; e < cellStart_[b + 1]; ++e) {
                        // Without this check, a mob visiting two cells that share a bucket would
                        // count the same bullet twice.
                        if (ecx_[e] != gx || ecz_[e] != gz) continue;
                        const float ex = ex_[e] - x, ez = ez_[e] - z;
                        if (ex * ex + ez * ez > reach * reach) continue;
                        ++touched;
                        const uint32_t bullet = eid_[e];
                        // The exchange returns the old flag, so one mob alone sees 0 and takes the
                        // hit. The touch is already counted by then, for the losers too.
                        if (std::atomic_ref<uint8_t>(bhit_[bullet]).exchange(1) != 0) continue;
                        const Muzzle& gun = muzzles_[bmuzzle_[bullet]];
                        ++hit;
                        health_[m] -= gun.damage;
                        // A 30-health mob survives one tank hit of 16 with 14 left and dies on the
                        // second. Its search must then stop, since x and z still describe the
                        // place it died.
                        if (health_[m] <= 0.0f) {
                            ++killed;
                            Respawn(m);
                            dead = true;
                            break;
                        }
                        // Dividing by the speed turns the velocity into a direction: a rifle's
                        // 0.04 / 8 = 0.005, times a velocity of length 8, moves the mob 0.04
                        // units.
                        const float push = gun.knockback / BULLET_SPEED;
                        mx_[m] += bvx_[bullet] * push;
                        mz_[m] += bvz_[bullet] * push;
                    }
                }
            }
        }
        // Each slice adds its local totals once, so threads do not contend for the atomics on
        // every touch.
        contacts.fetch_add(touched, std::memory_order_relaxed);
        hits.fetch_add(hit, std::memory_order_relaxed);
        kills.fetch_add(killed, std::memory_order_relaxed);
    });
    contacts_ += contacts.load();
    hits_ += hits.load();
    kills_ += kills.load();
}

}  // namespace dg::bench
