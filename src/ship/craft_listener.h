#pragma once

#include <type_traits>

#include "platform/scene/object.h"
#include "ship/main_module.h"

namespace dg {

// Subscribes `owner.*connected` and `owner.*disconnected` to the main module's
// OnModuleConnected and OnModuleDisconnected. Like ListenToUnit, the subscriptions are never
// removed, so they hold the owner weakly and go quiet once it is destroyed.
template <class Owner>
void ListenToCraft(MainModule& main, std::type_identity_t<Owner>& owner,
                   void (Owner::*connected)(BaseModule*, Side),
                   void (Owner::*disconnected)(BaseModule*)) {
    main.OnModuleConnected.Add([self = Ref<Owner>(owner), connected](BaseModule* m, Side s) {
        if (Owner* o = self.get()) (o->*connected)(m, s);
    });
    main.OnModuleDisconnected.Add([self = Ref<Owner>(owner), disconnected](BaseModule* m) {
        if (Owner* o = self.get()) (o->*disconnected)(m);
    });
}

}  // namespace dg
