#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dg::bench {

// The least a frame of the game's crowd needs, hand-written over flat arrays: steer every mob
// toward the craft and move it, move the bullets, put back the mobs that left the active box,
// and on each physics step find every mob touching a module of the craft or a bullet (through
// a spatial hash of the bullets in flight). A bullet's first touch is its hit: the mob loses
// the gun's damage and is pushed along the shot by its knock-back, and the bullet is fired
// again from the next muzzle, as the frame's barrage keeps its flight full; a bullet that
// meets nothing is fired again when its life is over. A mob whose health runs out is killed
// and at once replaced by a fresh one of its kind on the spawn ring around the craft, as the
// frame's reinforcements do. The scene matches the frame benchmark's (same craft and guns,
// kinds, speeds, healths, lane, ring and box); it is the reference for what the hardware
// allows.
//
// The loops over the mobs (steering, strays, contacts) are split over the threads of the
// caller's `JobWorkers`, as the game's jobs are, so the floor of a frame on W workers runs on
// W threads too. A bullet is claimed by its first touch with an atomic exchange, so two mobs
// on two threads never both take it; which of them wins may differ between runs.
class FloorKernel {
public:
    static constexpr float FRAME = 1.0f / 60.0f;

    // `records` bullets move every frame, as the bullet job moves every record; the first
    // `inFlight` of them are flying and take part in the contact test.
    FloorKernel(int mobs, int records, int inFlight);
    void Frame();
    int64_t Contacts() const { return contacts_; }
    int64_t Hits() const { return hits_; }
    int64_t Kills() const { return kills_; }
    int Bullets() const { return static_cast<int>(bx_.size()); }

private:
    void Steer();
    void MoveBullets();
    void ReturnStrays();
    void CountContacts();
    void Refire(int bullet);
    float Random01();
    // Puts mob `i` at a point of the spawn ring (drawn from the mob and the frame, so
    // threads need no shared generator) with its kind's full health.
    void Respawn(size_t i);

    // Mobs.
    std::vector<float> mx_, mz_, dx_, dz_, speed_, radius_, health_, fullHealth_;
    // Bullets: position, velocity, age, the muzzle that fired them.
    std::vector<float> bx_, bz_, bvx_, bvz_, bage_;
    std::vector<uint8_t> bhit_, bmuzzle_;
    // Craft: its soldiers' muzzles (offsets from its centre) with their guns' numbers.
    struct Muzzle {
        float x, z, damage, knockback;
    };
    std::vector<Muzzle> muzzles_;
    size_t nextMuzzle_ = 0;
    float angle_ = 0.0f;
    float cx_ = 0.0f, heading_ = 1.0f;
    double accumulator_ = 0.0;
    float strayTimer_ = 0.0f;
    // Spatial hash of the bullets in flight, rebuilt each physics step: per entry, in bucket
    // order, the position, the cell and the bullet.
    std::vector<uint32_t> cellStart_, itemCell_, eid_;
    std::vector<float> ex_, ez_;
    std::vector<int> ecx_, ecz_;
    int64_t contacts_ = 0;
    int64_t hits_ = 0;
    int64_t kills_ = 0;
    uint32_t frame_ = 0;
    size_t inFlight_ = 0;
    uint32_t seed_ = 12345u;
};

}  // namespace dg::bench
