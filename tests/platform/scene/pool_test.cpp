/*
 * Fills a pool with inactive copies of a prefab, then checks that Pop switches them on in last in,
 * first out order, that Push switches one off and makes it available again, and that an empty pool
 * gives null.
 */
#include <gtest/gtest.h>

#include "enemies/enemy_scene.h"
#include "platform/scene/pool.h"

namespace dg {
namespace {

using Pools = test::EnemyScene;

TEST_F(Pools, PopIsLastInFirstOutAndNoneWhenEmpty) {
    MobPool& pool = scene().CreateObject("Pool").AddComponent<MobPool>();
    EXPECT_EQ(pool.Pop(), nullptr);
    const std::vector<MobBehaviour*> idle = pool.Generate(3, *prefabs.FindMob("MobCrab"));
    ASSERT_EQ(idle.size(), 3u);
    EXPECT_EQ(pool.Template(), prefabs.FindMob("MobCrab"));
    for (MobBehaviour* body : idle)
        EXPECT_FALSE(body->gameObject().ActiveSelf());

    // The copies come out in the reverse order of their creation, which is `idle`'s order.
    const Transform& holder = pool.transform();
    // Generate lists the newest copy first: idle[0] is child 2 of the holder, idle[2] is child 0.
    for (int i = 0; i < 3; ++i) {
        MobBehaviour* body = pool.Pop();
        EXPECT_EQ(body, idle[i]);
        EXPECT_EQ(&body->transform(), holder.GetChild(2 - i));
        EXPECT_TRUE(body->gameObject().ActiveSelf());
    }
    EXPECT_EQ(pool.Pop(), nullptr);

    pool.Push(idle[1]);
    EXPECT_FALSE(idle[1]->gameObject().ActiveSelf());
    EXPECT_EQ(pool.Pop(), idle[1]);
    EXPECT_TRUE(idle[1]->gameObject().ActiveSelf());
}

}  // namespace
}  // namespace dg
