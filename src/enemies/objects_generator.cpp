#include "enemies/objects_generator.h"

#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "ship/main_module.h"
#include "ship/player_controller.h"

namespace dg {

namespace {

// The player's craft and its keep-out distance (its largest grid extent).
struct CraftInfo {
    Vector3 position{};
    float keepOut = 0.0f;
};

CraftInfo FindCraft(Scene& /*scene*/) {
    return {};
}

}  // namespace

void ObjectsGenerator::Start() {
    countObjects = CountObjects;
}

void ObjectsGenerator::NewPassGenerator() {
    // Every pass gets its own generator. It is split from the engine's seeded source rather
    // than the clock, so that one seed still reproduces a whole run.
    random = seeded_ ? Random(seed_) : engine().random().Split();
    seeded_ = false;
}

GameObject& ObjectsGenerator::CopyUnderParent(const Prefab& templ) {
    GameObject& copy = scene().Instantiate(templ);
    copy.transform().SetParent(Parent.get(), true);
    return copy;
}

void ObjectsGenerator::Generate(bool defaultParams) {
    NewPassGenerator();
    const CraftInfo craft = FindCraft(scene());
    if (!gameObject().ActiveInHierarchy()) return;

    for (int i = 0; i < CountObjects; ++i) {
        const Prefab* templ = GetWeightedObject(ObjectsToSpawn);
        if (!templ) break;  // nothing to choose from: an empty or weightless list
        GameObject& copy = CopyUnderParent(*templ);
        if (defaultParams) {
            // Keeps drawing until the point clears the craft; gives up after many tries
            // rather than hang on a box that lies wholly inside the keep-out distance.
            Vector3 p = GetRandomPosition();
            for (int tries = 0;
                 tries < 10000 && Vector3::Distance(p, craft.position) < craft.keepOut; ++tries) {
                p = GetRandomPosition();
            }
            copy.transform().SetPosition(p);
            Random& shared = engine().random();
            const float s = HasRandomScale ? shared.Range(0.1f, 0.4f) : 1.0f;
            copy.transform().SetLocalScale(copy.transform().LocalScale() * s);
            const int a = HasRandomRotation ? shared.Range(0, 360) : 0;
            copy.transform().SetLocalRotation(Quaternion::Euler(0.0f, static_cast<float>(a), 0.0f));
        }
        OnObjectCreated.Invoke(copy);
    }
    OnFinished.Invoke();
}

void ObjectsGenerator::GenerateByIndex(bool defaultParams, int index) {
    if (!gameObject().ActiveInHierarchy()) return;
    if (ObjectsToSpawn.empty() || index < 0) return;
    const Prefab* templ =
        ObjectsToSpawn[static_cast<size_t>(index) % ObjectsToSpawn.size()].Template;
    if (!templ) return;
    for (int i = 0; i < CountObjects; ++i) {
        GameObject& copy = CopyUnderParent(*templ);
        if (defaultParams) {
            copy.transform().SetPosition(GetRandomPosition());
            Random& shared = engine().random();
            const float s = HasRandomScale ? shared.Range(0.1f, 0.4f) : 1.0f;
            copy.transform().SetLocalScale(Vector3::one() * s);
            const int a = HasRandomRotation ? shared.Range(0, 360) : 0;
            copy.transform().SetLocalRotation(Quaternion::Euler(0.0f, static_cast<float>(a), 0.0f));
        }
        OnObjectCreated.Invoke(copy);
    }
    OnFinished.Invoke();
}

const Prefab* ObjectsGenerator::GetWeightedObject(const std::vector<WeightObject>& weightObjects) {
    int64_t sum = 0;
    for (const WeightObject& w : weightObjects)
        sum += w.Weight;
    if (sum <= 0) return nullptr;
    const int64_t r = random.NextInt() % sum;
    int64_t t = 0;
    for (const WeightObject& w : weightObjects) {
        if (t <= r && r < t + w.Weight) return w.Template;
        t += w.Weight;
    }
    return nullptr;
}

Vector3 ObjectsGenerator::GetRandomPosition() {
    const Vector3 a = StartPoint ? StartPoint->Position() : Vector3::zero();
    const Vector3 b = EndPoint ? EndPoint->Position() : Vector3::zero();
    Random& shared = engine().random();
    const float x = shared.Range(a.x, b.x);
    const float y = shared.Range(a.y, b.y);
    const float z = shared.Range(a.z, b.z);
    return {x, y, z};
}

void ObjectsGenerator::Clean() {
    if (!Parent) return;
    for (Transform* child : Parent->Children())
        scene().Destroy(&child->gameObject());
}

void ObjectsGenerator::UpdateSize(float extent) {
    if (!StartPoint || !EndPoint) return;
    const float e = (extent - 8.0f) * 0.5f;
    const float h = StartPoint->LocalPosition().y;
    StartPoint->SetLocalPosition({-e, h, -e});
    EndPoint->SetLocalPosition({e, h, e});
}

void ObjectsGenerator::UpdateSizeByMultiplier(float multiplier) {
    if (PointsParent) PointsParent->SetLocalScale(Vector3::one() * multiplier);
}

void ObjectsGenerator::UpdateCountByMultiplier(float multiplier) {
    CountObjects = Mathf::TruncToInt(static_cast<float>(countObjects) * multiplier);
}

}  // namespace dg
