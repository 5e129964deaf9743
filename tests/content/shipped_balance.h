#pragma once

#include <filesystem>
#include <stdexcept>

#include "content/balance.h"

namespace dg::test {

// The balance the game ships with, for fixtures that build the real templates.
inline Balance ShippedBalance() {
    Result<Balance> balance =
        LoadBalance(std::filesystem::path(DRIFTGRID_ASSET_DIR) / BALANCE_FILE);
    if (!balance) throw std::runtime_error(balance.Error().Message());
    return balance.Value();
}

}  // namespace dg::test
