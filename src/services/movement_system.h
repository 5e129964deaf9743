#pragma once

#include <memory>
#include <vector>

#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "services/inline_action.h"
#include "services/transform_task.h"

namespace dg {

class Transform;

// Moves and turns transforms over several frames and calls back on arrival. A transform has
// at most one position motion and one rotation motion; starting another cancels the old one
// without its callback. Motions run as routines of this component (first step inside the
// starting call, then once per frame), so they stop silently with it. Finished tasks that
// nobody else holds are handed to later motions, so a warm scene's motions touch no heap.
class MovementSystem : public Component {
    DG_COMPONENT(MovementSystem)
public:
    using Action = InlineAction;

    // The step rule of a position motion. Δt is the current frame's duration.
    class IMoving {
    public:
        virtual ~IMoving() = default;
        // Both rules give the constant-speed step here; `shift` does not enter the result.
        virtual Vector3 GetPosition(Vector3 position, Vector3 target, float speed,
                                    Vector3 shift) const = 0;
        virtual Vector3 GetPosition(Vector3 position, Vector3 target, float speed) const = 0;
    };

    // Shared base of the two rules: reads Δt from the system that made it (0 once it is gone).
    class MovingRule : public IMoving {
    public:
        explicit MovingRule(const MovementSystem* system) : system_(system) {}
        Vector3 GetPosition(Vector3 position, Vector3 target, float speed,
                            Vector3 shift) const override;
        using IMoving::GetPosition;

    protected:
        float DeltaTime() const;
        Vector3 TowardsStep(Vector3 position, Vector3 target, float speed) const;

    private:
        Ref<const MovementSystem> system_;
    };

    // Constant speed: never overshoots, lands on the target when the step would pass it.
    class TowardsMoving final : public MovingRule {
    public:
        using MovingRule::GetPosition;
        using MovingRule::MovingRule;
        Vector3 GetPosition(Vector3 position, Vector3 target, float speed) const override;
    };

    // Fractional: covers Δt × speed (clamped to [0, 1]) of the remaining distance.
    class LerpMoving final : public MovingRule {
    public:
        using MovingRule::GetPosition;
        using MovingRule::MovingRule;
        Vector3 GetPosition(Vector3 position, Vector3 target, float speed) const override;
    };

    using MovingPtr = std::shared_ptr<const IMoving>;

    // The two step rules, made anew by each system on creation (they read its frame time).
    const MovingPtr& Towards() const { return towards_; }
    const MovingPtr& Lerp() const { return lerp_; }

    void Awake() override;
    void OnDestroy() override;

    // Follows the target's world position as it moves.
    void MoveToWorld(Transform& transform, Transform& target, MovingPtr movingType, float speed,
                     Action callback, float treshold);
    void MoveToWorld(Transform& transform, Vector3 position, MovingPtr movingType, float speed,
                     Action callback, float treshold);
    void MoveToLocal(Transform& transform, Vector3 position, MovingPtr movingType, float speed,
                     Action callback, float treshold);
    // Turns the local rotation to these Euler angles (degrees).
    void RotateToLocal(Transform& transform, Vector3 rotation, float speed, Action callback);

    std::shared_ptr<TransformTask> GetPositionTaskByTransform(const Transform& transform) const;
    std::shared_ptr<TransformTask> GetRotationTaskByTransform(const Transform& transform) const;
    // Stops the routine and unlists the task; the callback is not called.
    void KillPositionTask(const std::shared_ptr<TransformTask>& task);
    void KillRotationTask(const std::shared_ptr<TransformTask>& task);
    void KillPositionTask(const Transform& transform);
    void KillRotationTask(const Transform& transform);

    const std::vector<std::shared_ptr<TransformTask>>& PositionTasks() const {
        return changePositionTasks_;
    }
    const std::vector<std::shared_ptr<TransformTask>>& RotationTasks() const {
        return changeRotationTasks_;
    }

private:
    MovingPtr towards_;
    MovingPtr lerp_;
    enum class Where { Local, World, FollowTarget };
    using TaskList = std::vector<std::shared_ptr<TransformTask>>;

    void StartPositionTask(Transform& transform, Where where, Vector3 position, Transform* target,
                           MovingPtr movingType, float speed, Action callback, float treshold);
    Routine PositionRoutine(std::shared_ptr<TransformTask> task, Where where, Vector3 position,
                            Ref<GameObject> target, MovingPtr movingType, float speed,
                            Action callback, float treshold);
    Routine RotationRoutine(std::shared_ptr<TransformTask> task, Vector3 rotation, float speed,
                            Action callback);
    static std::shared_ptr<TransformTask> Find(const TaskList& list, const Transform& transform);
    std::shared_ptr<TransformTask> NewTask(Transform& transform);
    void Kill(TaskList& list, const std::shared_ptr<TransformTask>& task);
    void Unlist(TaskList& list, const std::shared_ptr<TransformTask>& task);

    TaskList changePositionTasks_;
    TaskList changeRotationTasks_;
    TaskList spareTasks_;                      // unlisted; reused once the routine's copy is gone
    static constexpr size_t WARM_TASKS = 256;  // spare tasks and list room made at the start
};

}  // namespace dg
