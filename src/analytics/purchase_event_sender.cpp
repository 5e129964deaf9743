/*
 * Reports shop and upgrade purchases as analytics events, one per call, in the order log, report,
 * flush. The whole sequence runs inside Guarded, so a log line that throws also drops its event,
 * and the purchase that led to the call carries on either way.
 */
#include "analytics/purchase_event_sender.h"

#include "analytics/guarded.h"
#include "platform/scene/engine.h"
#include "platform/services/analytics_client.h"
#include "platform/services/log.h"

namespace dg {

void PurchaseEventSender::SendUpgradePurchased(Engine& engine, const std::string& upgradeType,
                                               int32_t level) {
    analytics::Guarded([&] {
        engine.log().Debug("upgrade module " + upgradeType);
        engine.analytics().Report("module_upgrade",
                                  {{"upgrade_type", upgradeType}, {"upgrade_level", level}});
        engine.analytics().Flush();
    });
}

void PurchaseEventSender::SendModulePurchased(Engine& engine, int32_t moduleType) {
    analytics::Guarded([&] {
        engine.log().Debug("purchased module " + std::to_string(moduleType));
        // Modules and skins are reported by number, unlike upgrades, whose type is sent as text.
        engine.analytics().Report("module_purchased", {{"module_type", moduleType}});
        engine.analytics().Flush();
    });
}

void PurchaseEventSender::SendSkinPurchased(Engine& engine, int32_t skin) {
    analytics::Guarded([&] {
        engine.log().Debug("purchased skin " + std::to_string(skin));
        engine.analytics().Report("color_purchased", {{"color", skin}});
        engine.analytics().Flush();
    });
}

}  // namespace dg
