#pragma once

#include <cstdio>
#include <cstdlib>

// DG_ASSERT(cond): a state the engine must never reach. With DRIFTGRID_ASSERTS (the sanitizer
// and Debug builds) a false condition prints where and what to stderr and aborts; otherwise
// the condition is not evaluated, only compiled, so it cannot rot.
#if defined(DRIFTGRID_ASSERTS)
#define DG_ASSERT(cond) \
    ((cond) ? static_cast<void>(0) : ::dg::detail::AssertFailed(__FILE__, __LINE__, #cond))
#else
#define DG_ASSERT(cond) static_cast<void>(sizeof(cond))
#endif

namespace dg::detail {

[[noreturn]] inline void AssertFailed(const char* file, int line, const char* condition) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
    std::abort();
}

}  // namespace dg::detail
