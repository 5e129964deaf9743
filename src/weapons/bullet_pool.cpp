#include "weapons/bullet_pool.h"

namespace dg {

void BulletPool::Start() {
    if (templ) Create(count, *templ);
}

}  // namespace dg
