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

// The craft is the object steered by the player's controller; without one (a scene of
// handlers alone) the keep-out distance is 0 around the origin.
CraftInfo FindCraft(Scene& scene) {
    const PlayerController* player = scene.FindObjectOfType<PlayerController>();
    if (!player) return {};
    CraftInfo craft{player->transform().Position(), 0.0f};
    if (MainModule* main = player->GetComponent<MainModule>()) {
        main->UpdateGrid();  // the extents are not kept up to date after the start-up adoption
        craft.keepOut = main->GetMaxDimension();
    }
    return craft;
}

}  // namespace

void ObjectsGenerator::Start() {
    countObjects_ = countObjects;
}

void ObjectsGenerator::NewPassGenerator() {
    // Every pass gets its own generator. It is split from the engine's seeded source rather
    // than the clock, so that one seed still reproduces a whole run.
    random_ = seeded_ ? Random(seed_) : engine().random().Split();
    seeded_ = false;
}

GameObject& ObjectsGenerator::CopyUnderParent(const Prefab& templ) {
    GameObject& copy = scene().Instantiate(templ);
    copy.transform().SetParent(parent.get(), true);
    return copy;
}

void ObjectsGenerator::Generate(bool defaultParams) {
    NewPassGenerator();
    const CraftInfo craft = FindCraft(scene());
    if (!gameObject().ActiveInHierarchy()) return;

    for (int i = 0; i < countObjects; ++i) {
        const Prefab* templ = GetWeightedObject(objectsToSpawn);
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
            const float s = hasRandomScale ? shared.Range(0.1f, 0.4f) : 1.0f;
            copy.transform().SetLocalScale(copy.transform().LocalScale() * s);
            const int a = hasRandomRotation ? shared.Range(0, 360) : 0;
            copy.transform().SetLocalRotation(Quaternion::Euler(0.0f, static_cast<float>(a), 0.0f));
        }
        OnObjectCreated.Invoke(copy);
    }
    OnFinished.Invoke();
}

void ObjectsGenerator::GenerateByIndex(bool defaultParams, int index) {
    if (!gameObject().ActiveInHierarchy()) return;
    if (objectsToSpawn.empty() || index < 0) return;
    const Prefab* templ = objectsToSpawn[static_cast<size_t>(index) % objectsToSpawn.size()].prefab;
    if (!templ) return;
    for (int i = 0; i < countObjects; ++i) {
        GameObject& copy = CopyUnderParent(*templ);
        if (defaultParams) {
            copy.transform().SetPosition(GetRandomPosition());
            Random& shared = engine().random();
            const float s = hasRandomScale ? shared.Range(0.1f, 0.4f) : 1.0f;
            copy.transform().SetLocalScale(Vector3::One() * s);
            const int a = hasRandomRotation ? shared.Range(0, 360) : 0;
            copy.transform().SetLocalRotation(Quaternion::Euler(0.0f, static_cast<float>(a), 0.0f));
        }
        OnObjectCreated.Invoke(copy);
    }
    OnFinished.Invoke();
}

const Prefab* ObjectsGenerator::GetWeightedObject(const std::vector<WeightObject>& weightObjects) {
    int64_t sum = 0;
    for (const WeightObject& w : weightObjects)
        sum += w.weight;
    if (sum <= 0) return nullptr;
    const int64_t r = random_.NextInt() % sum;
    int64_t t = 0;
    for (const WeightObject& w : weightObjects) {
        if (t <= r && r < t + w.weight) return w.prefab;
        t += w.weight;
    }
    return nullptr;
}

Vector3 ObjectsGenerator::GetRandomPosition() {
    const Vector3 a = startPoint ? startPoint->Position() : Vector3::Zero();
    const Vector3 b = endPoint ? endPoint->Position() : Vector3::Zero();
    Random& shared = engine().random();
    const float x = shared.Range(a.x, b.x);
    const float y = shared.Range(a.y, b.y);
    const float z = shared.Range(a.z, b.z);
    return {x, y, z};
}

void ObjectsGenerator::Clean() {
    if (!parent) return;
    for (Transform* child : parent->Children())
        scene().Destroy(&child->gameObject());
}

void ObjectsGenerator::UpdateSize(float extent) {
    if (!startPoint || !endPoint) return;
    const float e = (extent - 8.0f) * 0.5f;
    const float h = startPoint->LocalPosition().y;
    startPoint->SetLocalPosition({-e, h, -e});
    endPoint->SetLocalPosition({e, h, e});
}

void ObjectsGenerator::UpdateSizeByMultiplier(float multiplier) {
    if (pointsParent) pointsParent->SetLocalScale(Vector3::One() * multiplier);
}

void ObjectsGenerator::UpdateCountByMultiplier(float multiplier) {
    countObjects = Mathf::TruncToInt(static_cast<float>(countObjects_) * multiplier);
}

}  // namespace dg
