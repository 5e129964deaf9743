#include "ship/craft_listener.h"

#include <gtest/gtest.h>

#include <vector>

#include "craft_fixture.h"

namespace dg::test {
namespace {

// A craft system on another object: counts what the main module reports.
class Tally : public Component {
    DG_COMPONENT(Tally)
public:
    void Connected(BaseModule* module, Side side) { joined.push_back({module, side}); }
    void Disconnected(BaseModule* module) { left.push_back(module); }

    struct Joined {
        BaseModule* module;
        Side side;
        bool operator==(const Joined&) const = default;
    };
    std::vector<Joined> joined;
    std::vector<BaseModule*> left;
};

TEST(CraftListener, ForwardsBothEventsAndGoesQuietOnceTheOwnerIsDestroyed) {
    CraftWorld w;
    MainModule& main = w.Craft();
    CargoModule& cargo = w.Module({5, 0, 0});
    Tally& tally = w.scene().CreateObject("System").AddComponent<Tally>();
    ListenToCraft(main, tally, &Tally::Connected, &Tally::Disconnected);

    main.OnModuleConnected.Invoke(&cargo, Side::LEFT);
    main.OnModuleDisconnected.Invoke(&cargo);
    EXPECT_EQ(tally.joined, (std::vector<Tally::Joined>{{&cargo, Side::LEFT}}));
    EXPECT_EQ(tally.left, std::vector<BaseModule*>{&cargo});

    // The subscriptions stay on the main module; reaching the destroyed system through them
    // would be a use after free (AddressSanitizer's to catch).
    w.scene().Destroy(&tally.gameObject());
    w.Frame();
    main.OnModuleConnected.Invoke(&cargo, Side::UP);
    main.OnModuleDisconnected.Invoke(&cargo);
}

}  // namespace
}  // namespace dg::test
