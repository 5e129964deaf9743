/*
 * Runs the same checks on the damage, health and income multipliers: each keeps its value in the
 * settings store under its own class name, starts at 1 and announces a change. Tests seed the
 * store before they create the component.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meta/damage_multiplier.h"
#include "meta/health_multiplier.h"
#include "meta/income_multiplier.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

namespace dg {
namespace {

template <class T>
struct StatKeys : ::testing::Test {
    StatKeys() {
        engine.RegisterScene("Craft", nullptr);
        engine.LoadScene(0);
    }
    // Created on request and not in the constructor, so a test can store a value first.
    T& MakeStat() { return engine.ActiveScene()->CreateObject("Craft").AddComponent<T>(); }
    Engine engine;
};

using Stats = ::testing::Types<DamageMultiplier, HealthMultiplier, IncomeMultiplier>;
TYPED_TEST_SUITE(StatKeys, Stats);

TYPED_TEST(StatKeys, StartsAtOneWhenNothingIsStored) {
    // The fixture is a template base, so its members are reached through this->.
    TypeParam& stat = this->MakeStat();
    EXPECT_FLOAT_EQ(stat.Multiplier(), 1.0f);
    stat.IncreaseBy(0.1f);
    EXPECT_FLOAT_EQ(this->engine.store().GetFloat(TypeParam::StaticClassName()), 1.1f);
}

TYPED_TEST(StatKeys, KeepsToTheKeyOfItsOwnClassName) {
    SettingsStore& store = this->engine.store();
    const std::string key = TypeParam::StaticClassName();
    store.SetFloat(key, 1.5f);
    store.SetFloat("Other", 7.0f);
    TypeParam& stat = this->MakeStat();
    EXPECT_FLOAT_EQ(stat.Multiplier(), 1.5f);
    EXPECT_EQ(stat.GetTypeName(), key);

    std::vector<StatMultiplier*> announced;
    stat.OnMultiplierChanged.Add([&](StatMultiplier& s) { announced.push_back(&s); });
    store.SetFloat(key, 2.0f);  // changed meanwhile: the stored value is what grows
    stat.IncreaseBy(0.25f);     // another key stays untouched
    // The step is added, not multiplied: 2 + 0.25. Growing the earlier 1.5 would give 1.75.
    EXPECT_FLOAT_EQ(stat.Multiplier(), 2.25f);
    EXPECT_FLOAT_EQ(store.GetFloat(key), 2.25f);
    EXPECT_FLOAT_EQ(store.GetFloat("Other"), 7.0f);
    EXPECT_EQ(announced, std::vector<StatMultiplier*>{&stat});
}

}  // namespace
}  // namespace dg
