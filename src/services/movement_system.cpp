/*
 * Moves and turns transforms over many frames, with one routine and one task for each motion.
 * Starting a motion kills the transform's running one of the same kind, takes a task from the
 * spares, runs the routine and lists the task. The routine steps once a frame until it is close
 * enough, snaps to the goal, calls back and unlists its task, which then returns to the spares.
 * Positions and rotations have separate lists, so one transform can do both at once.
 */
#include "services/movement_system.h"

#include <algorithm>

#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace dg {

// --- step rules -------------------------------------------------------------------------------

float MovementSystem::MovingRule::DeltaTime() const {
    const MovementSystem* system = system_.get();
    // A rule is held by shared pointer and can outlive its system; the time step is then zero and
    // nothing moves.
    return system ? system->time().deltaTime : 0.0f;
}

Vector3 MovementSystem::MovingRule::TowardsStep(Vector3 position, Vector3 target,
                                                float speed) const {
    const Vector3 delta = target - position;
    const float sqrDistance = delta.SqrMagnitude();
    const float m = DeltaTime() * speed;
    // The zero test prevents a division by zero below, and the second stops a step from passing
    // the target. At distance 5, speed 10 and 0.1 s, m is 1, so the position moves one unit; at
    // distance 0.8 it returns the target itself.
    if (sqrDistance == 0.0f || (m >= 0.0f && sqrDistance <= m * m)) return target;
    const float d = Mathf::Sqrt(sqrDistance);
    return position + delta / d * m;
}

Vector3 MovementSystem::MovingRule::GetPosition(Vector3 position, Vector3 target, float speed,
                                                Vector3 /*shift*/) const {
    return TowardsStep(position, target, speed);
}

Vector3 MovementSystem::TowardsMoving::GetPosition(Vector3 position, Vector3 target,
                                                   float speed) const {
    return TowardsStep(position, target, speed);
}

Vector3 MovementSystem::LerpMoving::GetPosition(Vector3 position, Vector3 target,
                                                float speed) const {
    // Covers a share of what is left, so it slows as it nears: at 0.02 s and speed 5 that is a
    // tenth each frame. It would hardly ever arrive by itself; PositionRoutine's distance test
    // ends the motion.
    const float t = Mathf::Clamp01(DeltaTime() * speed);
    return position + (target - position) * t;
}

// --- the system ---------------------------------------------------------------------------------

void MovementSystem::Awake() {
    // The system registered before is destroyed, so the scene keeps a single one.
    if (MovementSystem* previous = scene().services().Replace(*this)) scene().Destroy(previous);
    changePositionTasks_.clear();
    changeRotationTasks_.clear();
    spareTasks_.clear();
    // Orbs picked up in a burst each start a motion: room for a burst made now, so play does
    // not allocate a task and grow the lists at every new peak.
    changePositionTasks_.reserve(WARM_TASKS);
    changeRotationTasks_.reserve(WARM_TASKS);
    spareTasks_.reserve(WARM_TASKS);
    for (size_t i = 0; i < WARM_TASKS; ++i)
        spareTasks_.push_back(std::make_shared<TransformTask>());
    // One rule of each kind, made here with this system as the source of their time step.
    towards_ = std::make_shared<TowardsMoving>(this);
    lerp_ = std::make_shared<LerpMoving>(this);
}

void MovementSystem::OnDestroy() {
    scene().services().Remove(*this);
}

void MovementSystem::MoveToWorld(Transform& transform, Transform& target, MovingPtr movingType,
                                 float speed, Action callback, float treshold) {
    // The target's present position goes along as the fallback destination, should the target
    // vanish.
    StartPositionTask(transform, Where::FollowTarget, target.Position(), &target,
                      std::move(movingType), speed, std::move(callback), treshold);
}

void MovementSystem::MoveToWorld(Transform& transform, Vector3 position, MovingPtr movingType,
                                 float speed, Action callback, float treshold) {
    StartPositionTask(transform, Where::World, position, nullptr, std::move(movingType), speed,
                      std::move(callback), treshold);
}

void MovementSystem::MoveToLocal(Transform& transform, Vector3 position, MovingPtr movingType,
                                 float speed, Action callback, float treshold) {
    StartPositionTask(transform, Where::Local, position, nullptr, std::move(movingType), speed,
                      std::move(callback), treshold);
}

void MovementSystem::StartPositionTask(Transform& transform, Where where, Vector3 position,
                                       Transform* target, MovingPtr movingType, float speed,
                                       Action callback, float treshold) {
    // Two routines writing the same position would fight, so the old one goes first; its callback
    // is not called.
    KillPositionTask(transform);
    auto task = NewTask(transform);
    // Held as a Ref so that the routine can notice when the target is destroyed.
    Ref<GameObject> targetRef(target ? &target->gameObject() : nullptr);
    // The first step runs inside StartRoutine; a motion that arrives at once has already
    // called back (and tried to unlist itself) before it is listed here.
    task->routine =
        StartRoutine(PositionRoutine(task, where, position, targetRef, std::move(movingType), speed,
                                     std::move(callback), treshold));
    changePositionTasks_.push_back(task);
}

void MovementSystem::RotateToLocal(Transform& transform, Vector3 rotation, float speed,
                                   Action callback) {
    // Only a running turn is replaced; a position motion of the same transform carries on.
    KillRotationTask(transform);
    auto task = NewTask(transform);
    task->routine = StartRoutine(RotationRoutine(task, rotation, speed, std::move(callback)));
    changeRotationTasks_.push_back(task);
}

// The parameters are taken by value because the routine lives on after StartPositionTask returns;
// a reference to one of its locals would dangle after the first wait.
Routine MovementSystem::PositionRoutine(std::shared_ptr<TransformTask> task, Where where,
                                        Vector3 position, Ref<GameObject> target,
                                        MovingPtr movingType, float speed, Action callback,
                                        float treshold) {
    while (true) {
        // Looked up anew on each pass, since the object may have been destroyed during the wait.
        Transform* t = task->MovingTransform();
        // A moved object destroyed mid-motion ends the motion without its callback.
        if (!t) break;
        Vector3 destination = position;
        if (where == Where::FollowTarget && target) destination = target->transform().Position();
        if (where == Where::FollowTarget) position = destination;  // last known, if it goes
        const Vector3 current = where == Where::Local ? t->LocalPosition() : t->Position();
        const float d = Vector3::Distance(current, destination);
        // Arrival is judged by one frame's travel plus the threshold: at 0.02 s, speed 10 and
        // threshold 0.1, the motion snaps home from 0.3 units away. The same test serves every
        // rule, including those that slow down.
        if (d > time().deltaTime * speed + treshold) {
            const Vector3 next = movingType->GetPosition(current, destination, speed);
            if (where == Where::Local) {
                t->SetLocalPosition(next);
            } else {
                t->SetPosition(next);
            }
            co_await NextFrame();
            continue;
        }
        if (where == Where::Local) {
            t->SetLocalPosition(destination);
        } else {
            t->SetPosition(destination);
        }
        // Called once the exact destination is set, so the callback sees the object in place.
        if (callback) callback();
        break;
    }
    // Reached both on arrival and when the moved object is gone.
    Unlist(changePositionTasks_, task);
}

Routine MovementSystem::RotationRoutine(std::shared_ptr<TransformTask> task, Vector3 rotation,
                                        float speed, Action callback) {
    Transform* t = task->MovingTransform();
    if (!t) co_return;
    // The engine reads angles in [0, 360); c only decides when the turn ends, the turning
    // itself blends quaternions.
    Vector3 c = t->LocalEulerAngles() - Vector3(360.0f, 360.0f, 360.0f);
    const Quaternion goal = Quaternion::Euler(rotation);
    while (true) {
        t = task->MovingTransform();
        if (!t) break;
        // Serves twice: as the distance in degrees at which the turn ends, and as the share of the
        // turn made this frame. At 0.02 s and speed 5 it is 0.1, so a tenth of the rest is covered
        // each frame until less than 0.1 degrees remain in c.
        const float limit = time().deltaTime * speed;
        if (Vector3::Distance(c, rotation) > limit) {
            const float f = Mathf::Clamp01(limit);
            // c shrinks by the same share as the blend below, which keeps the countdown in step
            // with the visible turn.
            c = c + (rotation - c) * f;
            t->SetLocalRotation(Quaternion::Lerp(t->LocalRotation(), goal, f));
            co_await NextFrame();
            continue;
        }
        // The blend only comes near the goal, so the last step sets it exactly.
        t->SetLocalRotation(goal);
        if (callback) callback();
        break;
    }
    Unlist(changeRotationTasks_, task);
}

std::shared_ptr<TransformTask> MovementSystem::Find(const TaskList& list,
                                                    const Transform& transform) {
    for (const auto& task : list) {
        // Compares addresses; a task whose object is gone gives null and so never matches.
        if (task->MovingTransform() == &transform) return task;
    }
    return nullptr;
}

std::shared_ptr<TransformTask> MovementSystem::GetPositionTaskByTransform(
    const Transform& transform) const {
    return Find(changePositionTasks_, transform);
}

std::shared_ptr<TransformTask> MovementSystem::GetRotationTaskByTransform(
    const Transform& transform) const {
    return Find(changeRotationTasks_, transform);
}

std::shared_ptr<TransformTask> MovementSystem::NewTask(Transform& transform) {
    // From the back: the task unlisted last is the likeliest to have its routine gone.
    for (size_t i = spareTasks_.size(); i-- > 0;) {
        // A count of one means that only the spare list holds the task. Reusing one still held
        // elsewhere would let an old routine or caller act on the new motion.
        if (spareTasks_[i].use_count() != 1) continue;  // still held by a routine or a caller
        // Swapping with the last entry lets the task be removed without shifting the others.
        std::swap(spareTasks_[i], spareTasks_.back());
        std::shared_ptr<TransformTask> task = std::move(spareTasks_.back());
        spareTasks_.pop_back();
        task->Reuse(transform);
        return task;
    }
    // No spare is free, so the pool grows: this task joins the spares once it is unlisted.
    return TransformTask::Create(transform);
}

void MovementSystem::Unlist(TaskList& list, const std::shared_ptr<TransformTask>& task) {
    // Not finding the task is normal, for a motion that arrived before it was listed or one
    // already unlisted.
    auto it = std::find(list.begin(), list.end(), task);
    if (it != list.end()) {
        // Only a task taken off its list is spared: one that arrived before it was listed
        // is listed right after, and a task must never be listed and handed out at once.
        spareTasks_.push_back(std::move(*it));
        // The pointer was moved out of this slot, so the empty entry must go before the sweep
        // below, which dereferences each one.
        list.erase(it);
    }
    // Tasks of destroyed objects can never be found again: drop them here.
    std::erase_if(list, [](const auto& t) { return t->MovingTransform() == nullptr; });
}

void MovementSystem::Kill(TaskList& list, const std::shared_ptr<TransformTask>& task) {
    if (!task) return;
    // A stopped routine does not get to its own Unlist call, so it is done here.
    if (task->routine) StopRoutine(task->routine);
    Unlist(list, task);
}

// While a caller holds the pointer, NewTask will not reuse the task, so a late kill cannot hit
// another motion.
void MovementSystem::KillPositionTask(const std::shared_ptr<TransformTask>& task) {
    Kill(changePositionTasks_, task);
}

void MovementSystem::KillRotationTask(const std::shared_ptr<TransformTask>& task) {
    Kill(changeRotationTasks_, task);
}

void MovementSystem::KillPositionTask(const Transform& transform) {
    // Without a running motion the lookup gives null, which Kill ignores.
    Kill(changePositionTasks_, GetPositionTaskByTransform(transform));
}

void MovementSystem::KillRotationTask(const Transform& transform) {
    Kill(changeRotationTasks_, GetRotationTaskByTransform(transform));
}

}  // namespace dg
