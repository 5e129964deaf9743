#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dg {

class Scene;

// A fingerprint of what a run is: the craft's modules (kind, cell, health, place), the mobs,
// the shots in flight, the orbs, the level and the coins. Two runs with equal hashes at the
// same moment are, for every practical purpose, in the same state; floats are hashed by
// their bits, so any drift at all shows.
uint64_t HashGameState(Scene& scene);

// Hashes are taken every this many frames of 1/60 s: every 10 s of game time.
inline constexpr int64_t HASH_PERIOD_FRAMES = 600;

struct HashMark {
    double seconds = 0.0;  // game time since the program started
    uint64_t hash = 0;
};

// 16 lowercase hex digits.
std::string HashText(uint64_t hash);

// The hashes of one run, one every HASH_PERIOD_FRAMES frames.
class StateHashTrail {
public:
    // Call after every frame's update with the frames simulated so far; returns true when it
    // took a hash (then Marks().back() is the new one).
    bool Sample(int64_t frames, Scene* scene);
    const std::vector<HashMark>& Marks() const { return marks_; }

private:
    std::vector<HashMark> marks_;
};

}  // namespace dg
