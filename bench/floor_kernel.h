#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dg::bench {

// The least a frame of the game's crowd needs, hand-written over flat arrays on one thread:
// steer every mob toward the craft and move it, move the bullets, put back the mobs that left
// the active box, and on each physics step find every mob touching a module of the craft or a
// bullet through a spatial hash of the modules and bullets. The scene matches the frame
// benchmark's (same craft, speeds, lane, ring and box); it is the reference for what the
// hardware allows.
class FloorKernel {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // `records` bullets move every frame, as the bullet job moves every record; the first
    // `inFlight` of them are flying and take part in the contact test.
    FloorKernel(int mobs, int records, int inFlight);
    void Frame();
    int64_t Contacts() const { return contacts_; }
    int Bullets() const { return static_cast<int>(bx_.size()); }

private:
    void Steer();
    void MoveBullets();
    void ReturnStrays();
    void Contacts_();
    void Refire(int bullet);
    float Random01();

    // Mobs.
    std::vector<float> mx_, mz_, dx_, dz_, speed_, radius_;
    // Bullets: position, velocity, age.
    std::vector<float> bx_, bz_, bvx_, bvz_, bage_;
    std::vector<uint8_t> bhit_;
    // Craft.
    float cx_ = 0.0f, heading_ = 1.0f;
    double accumulator_ = 0.0;
    float strayTimer_ = 0.0f;
    // Spatial hash of modules and bullets, rebuilt each physics step.
    std::vector<uint32_t> cellStart_, cellItems_, itemCell_;
    std::vector<float> ix_, iz_, ir_;
    int64_t contacts_ = 0;
    size_t inFlight_ = 0;
    uint32_t seed_ = 12345u;
};

}  // namespace dg::bench
