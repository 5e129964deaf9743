#include <gtest/gtest.h>

#include <string_view>

#include "platform/render/animator.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace dg {
namespace {

struct RenderComponentsTest : ::testing::Test {
    RenderComponentsTest() {
        engine.RegisterScene("R", nullptr);
        engine.LoadScene(0);
    }
    Scene& scene() { return *engine.ActiveScene(); }
    Engine engine;
};

// Counts how often its object goes inactive, as an effect pool does to take effects back.
class PoolReturn : public Component {
    DG_COMPONENT(PoolReturn)
public:
    int returned = 0;
    void OnDisable() override { ++returned; }
};

TEST_F(RenderComponentsTest, AnEffectDeactivatesItsObjectWhenDoneAndReplaysOnReuse) {
    GameObject& go = scene().CreateObject("Explosion");
    go.SetActive(false);
    auto& pool = go.AddComponent<PoolReturn>();
    auto& effect = go.AddComponent<ParticleEffect>();
    effect.duration = 0.5f;
    go.SetActive(true);
    EXPECT_TRUE(effect.IsPlaying());

    for (int i = 0; i < 29; ++i)
        engine.Tick(1.0f / 60.0f);
    EXPECT_TRUE(go.ActiveSelf());
    EXPECT_NEAR(effect.Progress(), 29.0f / 30.0f, 1e-3f);
    engine.Tick(1.0f / 60.0f);
    engine.Tick(1.0f / 60.0f);
    EXPECT_FALSE(go.ActiveSelf());
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_EQ(pool.returned, 1);

    go.SetActive(true);  // the pool hands it out again: it plays from the start
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_FLOAT_EQ(effect.Elapsed(), 0.0f);

    // A looping effect keeps going; Stop ends it and leaves the object alone.
    effect.loop = true;
    for (int i = 0; i < 90; ++i)
        engine.Tick(1.0f / 60.0f);
    EXPECT_TRUE(go.ActiveSelf());
    effect.Stop();
    engine.Tick(1.0f / 60.0f);
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_TRUE(go.ActiveSelf());
}

TEST_F(RenderComponentsTest, SharedMaterialRecoloursEveryRendererAndSubPosesCompose) {
    SharedMaterial skin = MakeMaterial(Color::Red());
    GameObject& go = scene().CreateObject("Module");
    go.transform().SetPosition({10, 0, 0});
    go.transform().SetLocalScale({2, 2, 2});
    auto& plate = go.AddComponent<MeshRenderer>(RenderShape::Box, Color::Gray());
    auto& barrel = go.AddComponent<MeshRenderer>(RenderShape::Cylinder, Color::Gray(),
                                                 Vector3{0.2f, 1, 0.2f}, Vector3{0, 0.5f, 0});
    EXPECT_EQ(plate.EffectiveColor(), Color::Gray());
    plate.material = barrel.material = skin;
    skin->color = Color::Blue();
    EXPECT_EQ(plate.EffectiveColor(), Color::Blue());
    EXPECT_EQ(barrel.EffectiveColor(), Color::Blue());
    // The barrel's offset is in the object's (scaled) space.
    const Vector3 p = barrel.ModelMatrix().MultiplyPoint3x4(Vector3::Zero());
    EXPECT_NEAR(p.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
}

TEST_F(RenderComponentsTest, AnimatorRecordsTriggersAndBools) {
    auto& animator = scene().CreateObject("Boss").AddComponent<Animator>();
    EXPECT_FALSE(animator.GetBool("HasMoney"));
    animator.SetBool("HasMoney", true);
    EXPECT_TRUE(animator.GetBool("HasMoney"));
    animator.SetTrigger("Shoot");
    animator.SetTrigger("Dash");
    EXPECT_EQ(animator.LastTrigger(), "Dash");
    EXPECT_EQ(animator.TriggerCount(), 2);
    EXPECT_TRUE(animator.ConsumeTrigger("Shoot"));
    EXPECT_FALSE(animator.ConsumeTrigger("Shoot"));
    animator.ResetTrigger("Dash");
    EXPECT_FALSE(animator.ConsumeTrigger("Dash"));
}

// The first triggers are kept inside the animator, the rest (and long names) in a list: every
// name must stay its own trigger wherever it is kept, a prefix of another one included.
TEST_F(RenderComponentsTest, AnimatorKeepsEachTriggerApartPastItsInlineRoom) {
    auto& animator = scene().CreateObject("Body").AddComponent<Animator>();
    const char* names[] = {"Res", "Reset", "", "ATriggerNameLongerThanAnyInUse", "Dash", "ResetX"};
    for (const char* name : names)
        animator.SetTrigger(name);
    EXPECT_EQ(animator.LastTrigger(), "ResetX");
    animator.SetBool("Reset", true);  // a bool of the same name is another parameter
    animator.SetTrigger("Reset");     // set again: still one trigger, consumed once
    EXPECT_EQ(animator.TriggerCount(), 7);
    EXPECT_EQ(animator.LastTrigger(), "Reset");
    animator.ResetTrigger("Dash");
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(animator.ConsumeTrigger(name), std::string_view(name) != "Dash");
        EXPECT_FALSE(animator.ConsumeTrigger(name));
    }
    EXPECT_FALSE(animator.ConsumeTrigger("Unset"));
    animator.SetTrigger("ResetX");
    EXPECT_TRUE(animator.ConsumeTrigger("ResetX"));
    EXPECT_FALSE(animator.ConsumeTrigger("Reset"));
    EXPECT_TRUE(animator.GetBool("Reset"));
}

}  // namespace
}  // namespace dg
