#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/object.h"
#include "platform/scene/prefab.h"
#include "platform/scene/transform.h"
#include "platform/services/random.h"

namespace dg {

class GameObject;

struct WeightObject {
    const Prefab* prefab = nullptr;
    int weight = 0;
};

// Creates a counted set of weighted template copies under one parent, optionally at random
// places inside a box, reporting each copy and the end of the pass. The game uses it for the
// fixed sets of mob handlers and bullet records.
class ObjectsGenerator : public Component {
    DG_COMPONENT(ObjectsGenerator)
public:
    Ref<Transform> startPoint;
    Ref<Transform> endPoint;
    Ref<Transform> parent;
    Ref<Transform> pointsParent;
    std::vector<WeightObject> objectsToSpawn;
    int countObjects = 0;
    bool hasRandomScale = false;
    bool hasRandomRotation = false;

    Event<> OnFinished;
    Event<GameObject&> OnObjectCreated;

    void Start() override;

    // One pass with weighted picks; `defaultParams` places, scales and turns the copies.
    void Generate(bool defaultParams);
    // One pass that always copies entry `index` (modulo the number of entries).
    void GenerateByIndex(bool defaultParams, int index);
    // None for an empty list or weights summing to 0 or less.
    const Prefab* GetWeightedObject(const std::vector<WeightObject>& weightObjects);
    Vector3 GetRandomPosition();
    // Destroys every child of Parent (at the end of the frame).
    void Clean();

    void UpdateSize(float extent);
    void UpdateSizeByMultiplier(float multiplier);
    void UpdateCount(int count) { countObjects = count; }
    void UpdateCountByMultiplier(float multiplier);

    // The seed of the next pass's generator (tests pin the weighted picks with it).
    void SeedNextPass(uint64_t seed) {
        seed_ = seed;
        seeded_ = true;
    }

private:
    GameObject& CopyUnderParent(const Prefab& templ);
    void NewPassGenerator();

    int countObjects_ = 0;
    Random random_;
    uint64_t seed_ = 0;
    bool seeded_ = false;
};

}  // namespace dg
