/*
 * Checks the text form of one-decimal numbers and a panel that writes upgrade data into its labels
 * and passes on its button's clicks. The panel is wired by hand and given one frame before use.
 */
#include <gtest/gtest.h>

#include "meta/number_format.h"
#include "meta/stat_upgrade_panel_ui.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace dg {
namespace {

TEST(FormatOneDecimal, WritesAtMostOneDecimalAndNoZeros) {
    struct Case {
        float value;
        const char* text;
    };
    // 1.15f and 1.05f are stored slightly below their written values yet must round up, so
    // rounding the exact binary value would fail here. 2.96 carries over to 3, and 0.04 rounds to
    // zero, which leaves no text at all.
    const Case cases[] = {
        {1.0f, "1"},      {1.5f, "1.5"},
        {1.26f, "1.3"},   {1.24f, "1.2"},
        {1.1f, "1.1"},    {1.2f, "1.2"},
        {1.3f, "1.3"},    {2.96f, "3"},
        {9.95f, "10"},    {1.25f, "1.3"},
        {1.05f, "1.1"},  // halves away from zero
        {1.15f, "1.2"},   {0.05f, ".1"},
        {0.5f, ".5"},  // '#' drops a lone zero
        {0.04f, ""},      {0.0f, ""},
        {12.0f, "12"},    {123456.7f, "123456.7"},
        {-1.26f, "-1.3"}, {1e10f, "10000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatOneDecimal(c.value), c.text) << c.value;
}

TEST(StatUpgradePanelUI, ShowsItsNumbersAndRaisesOnClickedFromItsButton) {
    Engine engine;
    engine.RegisterScene("Panel", nullptr);
    engine.LoadScene(0);
    Scene& scene = *engine.ActiveScene();
    GameObject& go = scene.CreateObject("Panel");
    auto& panel = go.AddComponent<StatUpgradePanelUI>();
    auto& cost = scene.CreateObject("Cost", &go.transform()).AddComponent<Text>();
    auto& level = scene.CreateObject("Level", &go.transform()).AddComponent<Text>();
    auto& name = scene.CreateObject("Name", &go.transform()).AddComponent<Text>();
    auto& button = scene.CreateObject("Buy", &go.transform()).AddComponent<Button>();
    panel.costText = cost;
    panel.levelText = level;
    panel.nameText = name;
    panel.purchaseButton = button;
    int clicks = 0;
    // Counts a click only if the event passes this very panel.
    panel.OnClicked.Add([&](StatUpgradePanelUI& p) { clicks += &p == &panel; });
    engine.Tick(0.02f);

    // The multiplier labels are unset: skipped, the rest is still written.
    panel.UpdatePanel(0, 1250, 3, 1.0f, 1.1f);
    EXPECT_EQ(cost.text, "1250");
    // Level 0 reads as 1: the label counts from one.
    EXPECT_EQ(level.text, "LVL. 1");
    panel.SetName("Damage");
    EXPECT_EQ(name.text, "Damage");
    panel.SetMaxText();
    EXPECT_EQ(cost.text, "MAX");

    button.Click();
    EXPECT_EQ(clicks, 1);
    panel.SetInteractable(false);
    button.Click();
    EXPECT_EQ(clicks, 1);
    // Clickable again before the panel goes, so the silence of the last click is due to the
    // destroyed panel and not to a disabled button.
    panel.SetInteractable(true);
    scene.Destroy(&panel);
    engine.Tick(0.02f);
    button.Click();  // the button outlives the panel without calling into it
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace dg
