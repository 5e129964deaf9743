#include <gtest/gtest.h>

#include "enemies/enemy_scene.h"
#include "interface/global_ui.h"

namespace dg {
namespace {

using Popups = test::EnemyScene;

TEST_F(Popups, AtMostCountShowAndEachGoesAfterOneSecond) {
    AddEffectPools(2, 0, 0);
    EXPECT_TRUE(TextPool::ShowPopup(scene(), "7", {1, 0, 2}));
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

TEST(GlobalUI, TimeText) {
    EXPECT_EQ(GlobalUI::FloatToStringTime(59.99f), "00:59");
    EXPECT_EQ(GlobalUI::FloatToStringTime(60.0f), "01:00");
    EXPECT_EQ(GlobalUI::FloatToStringTime(125.7f), "02:05");
}

}  // namespace
}  // namespace dg
