#pragma once

namespace dg {

// Stops and resumes the bonuses laid around the craft. The boss fight needs it, but the
// bonuses belong to the progression, which sits above the mobs: the bonus generator fills this
// interface and registers it with the scene.
class BonusPause {
public:
    virtual void SetPause(bool pause) = 0;

protected:
    ~BonusPause() = default;
};

}  // namespace dg
