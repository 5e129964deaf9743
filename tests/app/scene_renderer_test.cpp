#include "app/scene_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/effect_shapes.h"
#include "app/instance_batches.h"
#include "content/game_scenes.h"
#include "platform/jobs/parallel_for.h"
#include "platform/render/animator.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_rows.h"
#include "platform/render/mesh_set.h"
#include "platform/render/outline.h"
#include "platform/render/particle_effect.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "stage/stage_manager.h"

namespace dg {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// The renderer as it was when it walked the whole hierarchy from the roots: what the walk of
// the scene's lists must submit, instance for instance (only the order may differ).
void ReferenceVisit(GameObject& object, float outline, double time, InstanceBatches& out) {
    if (!object.ActiveSelf() || !object.IsAlive()) return;
    if (const Canvas* c = object.GetComponent<Canvas>(); c && c->Enabled()) return;
    float flash = 0.0f;
    for (const auto& c : object.Components()) {
        if (!c->ActiveAndEnabled()) continue;
        if (const auto* o = dynamic_cast<const Outline*>(c.get())) {
            outline = std::max(outline, o->Strength());
        } else if (const auto* a = dynamic_cast<const Animator*>(c.get())) {
            const double age = time - a->LastTriggerTime();
            if (a->LastTriggerTime() >= 0.0 && age < 0.2) flash = 0.35f * float(1.0 - age / 0.2);
        }
    }
    const float glow = std::max(outline, flash);
    for (const auto& c : object.Components()) {
        if (!c->ActiveAndEnabled()) continue;
        if (const auto* mr = dynamic_cast<const MeshRenderer*>(c.get())) {
            out.Add(static_cast<MeshKind>(mr->shape), mr->ModelMatrix(), mr->EffectiveColor(),
                    std::max(mr->emissive, glow));
        } else if (const auto* set = dynamic_cast<const MeshSet*>(c.get())) {
            for (size_t i = 0; set->shapes && i < set->shapes->size(); ++i) {
                const MeshSetShape& shape = (*set->shapes)[i];
                out.Add(static_cast<MeshKind>(shape.shape), set->ModelMatrix(i), shape.color,
                        std::max(shape.emissive, glow));
            }
        } else if (const auto* rows = dynamic_cast<const MeshRows*>(c.get())) {
            for (size_t r = 0; r < rows->Size(); ++r) {
                const std::vector<MeshSetShape>* shapes = rows->ShapesOf(r);
                if (!shapes) continue;
                float lit = std::max(glow, std::clamp(rows->Outlines()[r], 0.0f, 1.0f));
                const double age = time - rows->Triggers()[r];
                if (rows->Triggers()[r] >= 0.0 && age < 0.2)
                    lit = std::max(lit, 0.35f * float(1.0 - age / 0.2));
                for (const MeshSetShape& shape : *shapes)
                    out.Add(static_cast<MeshKind>(shape.shape), rows->RowMatrix(r) * shape.pose,
                            shape.color, std::max(shape.emissive, lit));
            }
        } else if (const auto* sr = dynamic_cast<const SpriteRenderer*>(c.get())) {
            const Vector3 flip{sr->flipX ? -1.0f : 1.0f, 1.0f, sr->flipY ? -1.0f : 1.0f};
            const Matrix4x4 model =
                object.transform().LocalToWorldMatrix() *
                Matrix4x4::TRS(Vector3::Zero(), Quaternion::Euler(-90, 0, 0), flip);
            const bool disc = sr->sprite == "circle" || sr->sprite == "disc";
            out.Add(disc ? MeshKind::Disc : MeshKind::Quad, model, sr->EffectiveColor(), glow);
        } else if (const auto* fx = dynamic_cast<const ParticleEffect*>(c.get())) {
            if (fx->IsPlaying()) AddEffectShapes(out, *fx, static_cast<float>(time));
        }
    }
    for (Transform* child : object.transform().Children())
        ReferenceVisit(child->gameObject(), outline, time, out);
}

// An instance's matrix, colour and glow; not its place in the batch.
std::vector<std::vector<float>> Sorted(const std::vector<MeshInstance>& batch) {
    std::vector<std::vector<float>> out;
    for (const MeshInstance& i : batch) {
        std::vector<float> v(i.model, i.model + 16);
        v.insert(v.end(), i.color, i.color + 4);
        v.push_back(i.emissive);
        out.push_back(std::move(v));
    }
    // Bitwise order, so equal values compare equal and nothing depends on float ordering.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) < 0;
    });
    return out;
}

// The list walk and the reference give the same instances, kind by kind, bit for bit.
void ExpectSameAsReference(Scene& scene, const char* when) {
    SceneRenderer renderer;
    InstanceBatches drawn;
    renderer.Collect(&scene, drawn, {270, 480}, ScreenMapping::ForWindow(270.0f, 480.0f), 0.0f);
    InstanceBatches reference;
    for (const auto& o : scene.Objects()) {
        if (o->IsAlive() && !o->transform().Parent())
            ReferenceVisit(*o, 0.0f, scene.time().timeSinceLevelLoad, reference);
    }
    EXPECT_GT(reference.Count(), 0u) << when;
    EXPECT_EQ(drawn.Count(), reference.Count()) << when;
    for (int k = 0; k < MESH_KIND_COUNT; ++k) {
        const MeshKind kind = static_cast<MeshKind>(k);
        EXPECT_TRUE(Sorted(drawn.Opaque(kind)) == Sorted(reference.Opaque(kind)))
            << when << ": opaque mesh kind " << k;
        EXPECT_TRUE(Sorted(drawn.Transparent(kind)) == Sorted(reference.Transparent(kind)))
            << when << ": see-through mesh kind " << k;
    }
}

// The same scene collected on one thread and on four.
void CollectOnOneAndFourThreads(SceneRenderer& renderer, Scene& scene, InstanceBatches& one,
                                InstanceBatches& four) {
    JobWorkers(1).Run([&] {
        renderer.Collect(&scene, one, {270, 480}, ScreenMapping::ForWindow(270.0f, 480.0f), 0.0f);
    });
    JobWorkers(4).Run([&] {
        renderer.Collect(&scene, four, {270, 480}, ScreenMapping::ForWindow(270.0f, 480.0f), 0.0f);
    });
}

// Spread over threads, a walk must add the same instances in the same order as on one.
void ExpectSameInstancesInOrder(const InstanceBatches& one, const InstanceBatches& four) {
    for (int k = 0; k < MESH_KIND_COUNT; ++k) {
        const MeshKind kind = static_cast<MeshKind>(k);
        for (const bool seeThrough : {false, true}) {
            const auto& a = seeThrough ? one.Transparent(kind) : one.Opaque(kind);
            const auto& b = seeThrough ? four.Transparent(kind) : four.Opaque(kind);
            ASSERT_EQ(a.size(), b.size()) << "mesh kind " << k;
            EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(MeshInstance)), 0)
                << "mesh kind " << k;
        }
    }
}

// Three shapes shared by every set made from it: turned, scaled, one see-through, one
// flashing.
MeshSetShapes SetShapes() {
    return std::make_shared<const std::vector<MeshSetShape>>(std::vector<MeshSetShape>{
        {RenderShape::Sphere,
         Color{0.9f, 0.3f, 0.2f, 1.0f},
         {0.9f, 0.5f, 0.75f},
         {0.0f, 0.3f, 0.0f}},
        {RenderShape::Cone,
         Color{0.5f, 0.2f, 0.1f, 0.6f},
         {0.16f, 0.4f, 0.16f},
         {0.2f, 0.3f, 0.4f},
         Quaternion::Euler(0.0f, 51.0f, 0.0f) * Quaternion::Euler(90.0f, 0.0f, 0.0f)},
        {RenderShape::Box,
         Color{0.2f, 0.2f, 0.6f, 1.0f},
         {1.0f, 0.35f, 0.7f},
         {0.0f, 0.18f, 0.0f},
         Quaternion::Identity(),
         0.35f},
    });
}

MeshRenderer& Shape(GameObject& o, RenderShape shape, float alpha = 1.0f) {
    return o.AddComponent<MeshRenderer>(RenderShape(shape), Color{0.8f, 0.3f, 0.2f, alpha},
                                        Vector3{1.0f, 0.5f, 2.0f}, Vector3{0.0f, 0.2f, 0.1f},
                                        Quaternion::Euler(0.0f, 30.0f, 0.0f));
}

// Outlines inherited from ancestors, a trigger's glow on its own object only, an interface
// tree left out, inactive and disabled parts, see-through shapes, a sprite and an effect; then
// the same after the scene changes under the renderer: a part re-parented into the
// interface tree, an outline switched off, an object destroyed, a disabled part enabled.
TEST(SceneRendererLists, SubmitTheInstancesTheHierarchyWalkDid) {
    Engine engine;
    engine.RegisterScene("S", nullptr);
    engine.LoadScene("S");
    Scene& scene = *engine.ActiveScene();

    GameObject& craft = scene.CreateObject("craft");
    craft.transform().SetPosition({3.0f, 0.0f, 1.0f});
    craft.transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    Outline& rim = craft.AddComponent<Outline>();
    rim.outlineColor.a = 0.6f;
    GameObject& a = scene.CreateObject("a", &craft.transform());
    a.transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    Shape(a, RenderShape::Box);
    GameObject& b = scene.CreateObject("b", &craft.transform());
    Shape(b, RenderShape::Sphere, 0.5f);
    b.AddComponent<Outline>().outlineColor.a = 0.9f;
    GameObject& b1 = scene.CreateObject("b1", &b.transform());
    Shape(b1, RenderShape::Cone);
    GameObject& off = scene.CreateObject("off", &craft.transform());
    Shape(off, RenderShape::Torus);
    off.SetActive(false);
    GameObject& d = scene.CreateObject("d", &craft.transform());
    MeshRenderer& disabled = Shape(d, RenderShape::Cylinder);
    disabled.SetEnabled(false);

    GameObject& mob = scene.CreateObject("mob");
    mob.transform().SetPosition({-4.0f, 0.0f, 6.0f});
    Shape(mob, RenderShape::Box);
    Animator& animator = mob.AddComponent<Animator>();
    Shape(scene.CreateObject("mob part", &mob.transform()), RenderShape::Sphere);

    GameObject& ui = scene.CreateObject("ui");
    ui.AddComponent<Canvas>();
    Shape(scene.CreateObject("ui part", &ui.transform()), RenderShape::Quad);

    GameObject& sprite = scene.CreateObject("sprite");
    SpriteRenderer& sr = sprite.AddComponent<SpriteRenderer>();
    sr.sprite = "circle";
    sr.flipX = true;
    sr.color = {0.2f, 0.9f, 0.4f, 0.7f};
    GameObject& fx = scene.CreateObject("fx");
    fx.AddComponent<ParticleEffect>().kind = ParticleKind::Explosion;

    engine.Tick(FRAME);
    animator.SetTrigger("Attack");
    engine.Tick(FRAME);
    ExpectSameAsReference(scene, "as built");

    a.transform().SetParent(&ui.transform());
    rim.SetEnabled(false);
    scene.Destroy(&b);
    disabled.SetEnabled(true);
    engine.Tick(FRAME);
    ExpectSameAsReference(scene, "after the changes");
}

// A set draws exactly what one MeshRenderer per shape drew on the same object: each body
// below has a twin built the old way at the same pose (under a turned and scaled parent, an
// outlined one, outlines of its own, a trigger's glow, a parent switched off, the set disabled, an
// interface tree), so every instance comes out twice, bit for bit; and the walk still matches the
// reference after bodies die and come back in another order.
TEST(SceneRendererLists, SetsDrawWhatOneRendererPerShapeDrew) {
    Engine engine;
    engine.RegisterScene("S", nullptr);
    engine.LoadScene("S");
    Scene& scene = *engine.ActiveScene();
    const MeshSetShapes shapes = SetShapes();
    GameObject& turned = scene.CreateObject("turned");
    turned.transform().SetPosition({2.0f, 0.5f, -3.0f});
    turned.transform().SetRotation(Quaternion::Euler(10.0f, 33.0f, -5.0f));
    turned.transform().SetLocalScale({1.3f, 0.8f, 1.1f});
    GameObject& outlined = scene.CreateObject("outlined");
    outlined.AddComponent<Outline>().outlineColor.a = 0.5f;
    GameObject& off = scene.CreateObject("off");
    GameObject& ui = scene.CreateObject("ui");
    ui.AddComponent<Canvas>();

    std::vector<GameObject*> sets;
    std::vector<Animator*> triggers;
    Transform* parents[] = {nullptr, &turned.transform(), &outlined.transform(), &off.transform(),
                            &ui.transform()};
    // Enough bodies for the sets' walk to be split over several threads.
    constexpr int PAIRS = 1200;
    for (int i = 0; i < PAIRS; ++i) {
        Transform* parent = parents[i % 5];
        for (const bool asSet : {true, false}) {
            GameObject& body = scene.CreateObject(asSet ? "set" : "renderers", parent);
            body.transform().SetLocalPosition({0.07f * float(i), 0.0f, -0.03f * float(i)});
            body.transform().SetLocalRotation(Quaternion::Euler(0.0f, 17.0f * float(i), 0.0f));
            if (asSet) {
                body.AddComponent<MeshSet>(shapes);
                sets.push_back(&body);
            } else {
                // The same arguments as SetShapes, one renderer each.
                body.AddComponent<MeshRenderer>(RenderShape::Sphere, Color{0.9f, 0.3f, 0.2f, 1.0f},
                                                Vector3{0.9f, 0.5f, 0.75f},
                                                Vector3{0.0f, 0.3f, 0.0f});
                body.AddComponent<MeshRenderer>(
                    RenderShape::Cone, Color{0.5f, 0.2f, 0.1f, 0.6f}, Vector3{0.16f, 0.4f, 0.16f},
                    Vector3{0.2f, 0.3f, 0.4f},
                    Quaternion::Euler(0.0f, 51.0f, 0.0f) * Quaternion::Euler(90.0f, 0.0f, 0.0f));
                body.AddComponent<MeshRenderer>(RenderShape::Box, Color{0.2f, 0.2f, 0.6f, 1.0f},
                                                Vector3{1.0f, 0.35f, 0.7f},
                                                Vector3{0.0f, 0.18f, 0.0f})
                    .emissive = 0.35f;
            }
            // Lit outlines and glowing triggers over several slices of their lists, some
            // outlines dark, some past full strength.
            if (i % 2 == 1)
                body.AddComponent<Outline>().outlineColor.a = i % 4 == 1 ? 0.0f : 0.001f * float(i);
            if (i % 3 == 1) triggers.push_back(&body.AddComponent<Animator>());
        }
    }
    off.SetActive(false);
    sets[6]->GetComponent<MeshSet>()->SetEnabled(false);
    scene.CreateObject("empty set").AddComponent<MeshSet>();

    engine.Tick(FRAME);
    for (Animator* a : triggers)
        a->SetTrigger("Attack");
    engine.Tick(FRAME);
    SceneRenderer renderer;
    InstanceBatches drawn;
    renderer.Collect(&scene, drawn, {270, 480}, ScreenMapping::ForWindow(270.0f, 480.0f), 0.0f);
    // The pairs less the fifth under the switched-off parent and the fifth under the interface
    // tree, one set disabled (its twin still drawn).
    constexpr size_t DRAWN = PAIRS * 3 / 5;
    EXPECT_EQ(drawn.Count(), (DRAWN * 2 - 1) * shapes->size());
    // Every instance twice (a set's and its twin's), but the disabled set's twin's three once.
    size_t once = 0, twice = 0;
    for (int k = 0; k < MESH_KIND_COUNT; ++k) {
        const MeshKind kind = static_cast<MeshKind>(k);
        for (const auto* batch : {&drawn.Opaque(kind), &drawn.Transparent(kind)}) {
            const auto sorted = Sorted(*batch);
            for (size_t i = 0; i < sorted.size();) {
                size_t j = i;
                while (j < sorted.size() && sorted[j] == sorted[i])
                    ++j;
                EXPECT_LE(j - i, 2u) << "mesh kind " << k;
                (j - i == 1 ? once : twice) += 1;
                i = j;
            }
        }
    }
    EXPECT_EQ(once, shapes->size());
    EXPECT_EQ(twice, (DRAWN - 1) * shapes->size());
    ExpectSameAsReference(scene, "as built");

    // Deaths and returns reorder the list: the walk follows.
    for (size_t i = 0; i < sets.size(); i += 3)
        sets[i]->SetActive(false);
    engine.Tick(FRAME);
    for (size_t i = sets.size(); i-- > 0;)
        if (i % 3 == 0) sets[i]->SetActive(true);
    sets[6]->GetComponent<MeshSet>()->SetEnabled(true);
    engine.Tick(FRAME);
    ExpectSameAsReference(scene, "after deaths and returns");

    // Spread over threads, the walk adds the same instances in the same order as on one.
    InstanceBatches one, four;
    CollectOnOneAndFourThreads(renderer, scene, one, four);
    ExpectSameInstancesInOrder(one, four);
}

// Rows draw what a body of their own with the row's pose, shapes, outline and trigger drew:
// each drawn row below has a twin body (a set, an Outline, an Animator triggered at the same
// moment), so every instance comes out twice, bit for bit; hidden rows, rows naming no look,
// a block under an interface tree and a disabled block draw nothing; an outline above a block
// lights all its rows; and the rows' slices on four threads give one thread's instances.
TEST(SceneRendererLists, RowsDrawWhatABodyOfTheirOwnDrew) {
    Engine engine;
    engine.RegisterScene("S", nullptr);
    engine.LoadScene("S");
    Scene& scene = *engine.ActiveScene();
    const MeshSetShapes shapes = SetShapes();
    const MeshSetShapes other = std::make_shared<const std::vector<MeshSetShape>>(
        std::vector<MeshSetShape>{{RenderShape::Box, Color{0.1f, 0.8f, 0.3f, 1.0f}}});
    GameObject& outlined = scene.CreateObject("outlined");
    outlined.AddComponent<Outline>().outlineColor.a = 0.3f;
    GameObject& block = scene.CreateObject("block", &outlined.transform());
    // The block's own pose is not the rows': they are in world space.
    block.transform().SetPosition({5.0f, 1.0f, 5.0f});
    MeshRows& rows = block.AddComponent<MeshRows>();
    rows.looks = {shapes, other, nullptr};
    // Enough rows for several slices.
    constexpr size_t ROWS = 2500;
    rows.Resize(ROWS);
    std::vector<Animator*> triggers;
    size_t drawnRows = 0, drawnShapes = 0;
    for (size_t i = 0; i < ROWS; ++i) {
        const Vector3 at{0.05f * float(i), 0.01f * float(i % 7), -0.02f * float(i)};
        const Quaternion turn = Quaternion::Euler(3.0f * float(i % 5), 13.0f * float(i), 0.0f);
        const float scale = 0.5f + 0.01f * float(i % 90);
        // Every eleventh row hidden, every thirteenth naming a missing or a null look.
        const uint16_t look = i % 11 == 0   ? MeshRows::HIDDEN
                              : i % 13 == 0 ? static_cast<uint16_t>(2 + i % 2)
                                            : static_cast<uint16_t>(i % 4 == 0 ? 1 : 0);
        const float rim = i % 3 == 0 ? 0.0f : (i % 3 == 1 ? -0.5f + 0.001f * float(i) : 1.4f);
        rows.Positions()[i] = at;
        rows.Rotations()[i] = turn;
        rows.Scales()[i] = scale;
        rows.Looks()[i] = look;
        rows.Outlines()[i] = rim;
        const MeshSetShapes* twinLook = look < 2 ? &rows.looks[look] : nullptr;
        if (!twinLook) continue;
        ++drawnRows;
        drawnShapes += (*twinLook)->size();
        GameObject& twin = scene.CreateObject("twin", &outlined.transform());
        twin.transform().SetPosition(at);
        twin.transform().SetRotation(turn);
        twin.transform().SetLocalScale({scale, scale, scale});
        twin.AddComponent<MeshSet>(*twinLook);
        twin.AddComponent<Outline>().outlineColor.a = rim;
        if (i % 5 == 2) triggers.push_back(&twin.AddComponent<Animator>());
    }
    GameObject& ui = scene.CreateObject("ui");
    ui.AddComponent<Canvas>();
    for (GameObject* unseen :
         {&scene.CreateObject("under ui", &ui.transform()), &scene.CreateObject("disabled")}) {
        MeshRows& hidden = unseen->AddComponent<MeshRows>();
        hidden.looks = {shapes};
        hidden.Resize(10);
        for (uint16_t& look : hidden.Looks())
            look = 0;
        if (unseen->Name() == "disabled") hidden.SetEnabled(false);
    }

    engine.Tick(FRAME);
    // The triggers of every fifth row, set at the same moment as its twin's animator.
    const double now = scene.time().timeSinceLevelLoad;
    for (Animator* a : triggers)
        a->SetTrigger("Attack");
    for (size_t i = 0; i < ROWS; ++i)
        if (i % 5 == 2) rows.Triggers()[i] = now;
    engine.Tick(FRAME);

    SceneRenderer renderer;
    InstanceBatches one, four;
    CollectOnOneAndFourThreads(renderer, scene, one, four);
    ExpectSameInstancesInOrder(one, four);
    ASSERT_GT(drawnRows, ROWS / 2);
    EXPECT_EQ(one.Count(), 2 * drawnShapes);
    for (int k = 0; k < MESH_KIND_COUNT; ++k) {
        const MeshKind kind = static_cast<MeshKind>(k);
        for (const bool seeThrough : {false, true}) {
            const auto& a = seeThrough ? one.Transparent(kind) : one.Opaque(kind);
            const auto sorted = Sorted(a);
            for (size_t i = 0; i < sorted.size(); i += 2) {
                ASSERT_LT(i + 1, sorted.size()) << "mesh kind " << k << ": a row without a twin";
                EXPECT_TRUE(sorted[i] == sorted[i + 1]) << "mesh kind " << k << " at " << i;
            }
        }
    }
    ExpectSameAsReference(scene, "rows");
}

// The game itself: its menu, and a run a few seconds in (mobs, shots, orbs, effects).
TEST(SceneRendererLists, SubmitTheInstancesTheHierarchyWalkDidInTheGame) {
    Engine engine;
    GameSceneOptions options;
    options.assetDir = DRIFTGRID_ASSET_DIR;
    RegisterGameScenes(engine, std::move(options));
    engine.LoadScene(BOOT_SCENE_NAME);
    for (int i = 0; i < 3; ++i)
        engine.Tick(FRAME);
    ExpectSameAsReference(*engine.ActiveScene(), "menu");
    engine.ActiveScene()->FindObjectOfType<StageManager>()->StartStage();
    for (int i = 0; i < 400; ++i)
        engine.Tick(FRAME);
    ExpectSameAsReference(*engine.ActiveScene(), "run");
}

}  // namespace
}  // namespace dg
