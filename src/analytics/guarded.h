#pragma once

namespace dg::analytics {

// Runs one analytics operation and drops whatever it throws: logging, building the
// parameters, reporting and flushing may all fail, and none of it may reach the game.
template <class Body>
void Guarded(Body&& body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

}  // namespace dg::analytics
