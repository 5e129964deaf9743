/*
 * Checks how an orb's size follows its experience, and that a claimed orb returns to its pool
 * ready for use again.
 */
#include <gtest/gtest.h>

#include "enemies/enemy_scene.h"

namespace dg {
namespace {

using Orbs = test::EnemyScene;

TEST(ExperienceObject, SizeFollowsTheExperience) {
    const struct {
        float experience, scale;
    } cases[] = {{0, 1.0f}, {5, 1.1f}, {15, 1.3f}, {40, 1.3f}};
    // The cases fit 1 + 0.02 per point, capped at 1.3: 5 gives 1.1, while 15 and 40 both give 1.3.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ExperienceObject::ScaleFor(c.experience), c.scale);
}

TEST_F(Orbs, PoppedOrbIsCollectableAndSizedAfterItsLevelIsSet) {
    // With a single orb in the pool, the second Pop has to hand back the same one.
    AddEffectPools(0, 0, 1);
    ExperienceObject* orb = orbPool->Pop();
    ASSERT_NE(orb, nullptr);
    EXPECT_TRUE(orb->collectable);
    orb->SetLevel(15);
    EXPECT_FLOAT_EQ(orb->transform().LocalScale().x, 1.3f);

    orb->collectable = false;  // claimed
    orb->transform().SetParent(craft, true);
    orb->Collect();
    EXPECT_FALSE(orb->gameObject().ActiveSelf());
    EXPECT_EQ(orb->transform().Parent(), &orbPool->transform());

    ExperienceObject* again = orbPool->Pop();
    EXPECT_EQ(again, orb);
    EXPECT_TRUE(again->collectable);
}

}  // namespace
}  // namespace dg
