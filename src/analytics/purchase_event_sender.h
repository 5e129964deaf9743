#pragma once

#include <cstdint>
#include <string>

namespace dg {

class Engine;

// Shop and upgrade purchases for the analytics service. Each call logs its line, reports one
// event through engine.analytics() and flushes; nothing that fails in here reaches the caller.
class PurchaseEventSender {
public:
    // `level` is the upgrade's new stored level.
    static void SendUpgradePurchased(Engine& engine, const std::string& upgradeType, int32_t level);
    static void SendModulePurchased(Engine& engine, int32_t moduleType);
    static void SendSkinPurchased(Engine& engine, int32_t skin);
};

}  // namespace dg
