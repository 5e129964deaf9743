#pragma once

namespace dg {

class MainModule;

// The effect of a bonus on the craft whose main module is given.
class IBonus {
public:
    virtual ~IBonus() = default;
    virtual void Execute(MainModule& mainModule) = 0;
};

}  // namespace dg
