/*
 * Checks the short-lived texts shown through TextPool and the format of the time label. Popup
 * tests cap the number of texts with the first argument of AddEffectPools, step frames of a
 * sixtieth of a second, and compare the visible texts with the pool's idle count. A damage hit
 * joins its target's open number or takes a new text.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "enemies/enemy_scene.h"
#include "interface/global_ui.h"

namespace dg {
namespace {

using Popups = test::EnemyScene;

TEST_F(Popups, AtMostCountShowAndEachGoesAfterOneSecond) {
    AddEffectPools(2, 0, 0);
    EXPECT_TRUE(TextPool::ShowPopup(scene(), "7", {1, 0, 2}));
    // The second text starts at frame 30, so the two expire apart: the first is gone by frame 61,
    // the second by frame 91.
    Frames(30);
    EXPECT_TRUE(TextPool::ShowPopup(scene(), "8", {0, 0, 0}));
    EXPECT_FALSE(TextPool::ShowPopup(scene(), "dropped", {0, 0, 0}));
    EXPECT_EQ(textPool->IdleCount(), 0);

    std::vector<PopupText*> shown = scene().FindObjectsOfType<PopupText>();
    ASSERT_EQ(shown.size(), 2u);
    Frames(31);  // the first has been up for 1 s
    EXPECT_EQ(textPool->IdleCount(), 1);
    Frames(30);
    EXPECT_EQ(textPool->IdleCount(), 2);
    EXPECT_TRUE(scene().FindObjectsOfType<PopupText>().empty());
}

// The texts of the popups shown, in no particular order.
std::multiset<std::string> Shown(Scene& scene) {
    // A multiset keeps equal texts apart, such as the two 4s after a closed target.
    std::multiset<std::string> texts;
    for (const PopupText* p : scene.FindObjectsOfType<PopupText>())
        texts.insert(p->text->text);
    return texts;
}

TEST_F(Popups, DamageOnOneTargetMergesWithinTheWindowAndTargetsStaySeparate) {
    AddEffectPools(5, 0, 0);
    const GameObject& crab = scene().CreateObject("Crab");
    const GameObject& ray = scene().CreateObject("Ray");
    EXPECT_TRUE(TextPool::ShowDamage(scene(), crab, 2.5f, {0, 0, 0}));
    Frames(6);  // 0.1 s
    EXPECT_TRUE(TextPool::ShowDamage(scene(), crab, 2.5f, {1, 0, 0}));
    EXPECT_TRUE(TextPool::ShowDamage(scene(), ray, 4.0f, {5, 0, 0}));
    // The sum truncated, not the truncated hits added.
    EXPECT_EQ(Shown(scene()), (std::multiset<std::string>{"5", "4"}));
    // The merged hit took no text: 5 - 2 = 3.
    EXPECT_EQ(textPool->IdleCount(), 3);

    Frames(14);  // 0.33 s after the crab's first hit: its window has closed
    EXPECT_TRUE(TextPool::ShowDamage(scene(), crab, 1.0f, {0, 0, 0}));
    // The ray's number is 14 frames old (0.23 s), so 4 + 3 = 7. The crab's last merge is just as
    // recent, yet its number is closed: the window runs from the first hit.
    EXPECT_TRUE(TextPool::ShowDamage(scene(), ray, 3.0f, {0, 0, 0}));  // still open
    EXPECT_EQ(Shown(scene()), (std::multiset<std::string>{"5", "1", "7"}));
}

TEST_F(Popups, AClosedTargetStartsANewNumberWhileTheOldOneStaysUp) {
    AddEffectPools(3, 0, 0);
    const GameObject& crab = scene().CreateObject("Crab");
    const GameObject& ray = scene().CreateObject("Ray");
    TextPool::ShowDamage(scene(), crab, 3.0f, {0, 0, 0});
    TextPool::ShowDamage(scene(), ray, 2.0f, {0, 0, 0});
    // No frame passes here, so only this call splits the crab's 3 and 4; the ray still merges to 2
    // + 2.
    TextPool::CloseDamage(scene(), crab);
    TextPool::ShowDamage(scene(), crab, 4.0f, {0, 0, 0});
    TextPool::ShowDamage(scene(), ray, 2.0f, {0, 0, 0});
    EXPECT_EQ(Shown(scene()), (std::multiset<std::string>{"3", "4", "4"}));
}

TEST_F(Popups, AMergedNumberStaysUpALifetimeAfterItsLastHit) {
    AddEffectPools(2, 0, 0);
    const GameObject& crab = scene().CreateObject("Crab");
    TextPool::ShowDamage(scene(), crab, 3.0f, {0, 0, 0});
    Frames(15);
    TextPool::ShowDamage(scene(), crab, 3.0f, {0, 0, 0});
    // The merge at frame 15 restarts the lifetime: still up at frame 72, gone by 78. Counted from
    // the first hit it would end at 60.
    Frames(57);  // 1.2 s after the first hit
    EXPECT_EQ(Shown(scene()), (std::multiset<std::string>{"6"}));
    Frames(6);
    EXPECT_TRUE(Shown(scene()).empty());
    EXPECT_EQ(textPool->IdleCount(), 2);
}

TEST_F(Popups, DamageNumbersTurnedOffShowNone) {
    AddEffectPools(2, 0, 0);
    textPool->damageNumbers = false;
    EXPECT_FALSE(TextPool::ShowDamage(scene(), scene().CreateObject("Crab"), 3.0f, {0, 0, 0}));
    EXPECT_TRUE(Shown(scene()).empty());
}

TEST(GlobalUI, TimeText) {
    // Seconds are cut, not rounded, so 59.99 does not become a minute.
    EXPECT_EQ(GlobalUI::FloatToStringTime(59.99f), "00:59");
    EXPECT_EQ(GlobalUI::FloatToStringTime(60.0f), "01:00");
    EXPECT_EQ(GlobalUI::FloatToStringTime(125.7f), "02:05");
}

}  // namespace
}  // namespace dg
