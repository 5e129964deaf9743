#pragma once

#include <string>
#include <vector>

#include "enemies/mob_moving_system.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/object.h"

namespace dg {

class GameObject;
class MobHandler;
class Transform;
class Wave;
class WaveManager;

// Runs the boss fights of a chapter. A wave led by a boss clears the ordinary mobs near the
// craft, announces the fight, raises the arena and stops the bonuses; the boss's arrival
// freezes the wave timers and shows its health bar and name; its death undoes all of it and
// reports the kill. Sits on the wave manager's object.
class BossManager : public Component {
    DG_COMPONENT(BossManager)
public:
    static constexpr const char* UNNAMED = "unnamed";
    static constexpr const char* MESSAGE = "<size=50><color=red>BOSS FIGHT!</color></size>";
    static constexpr float CLEAR_RADIUS = 80.0f;
    static constexpr int64_t CLEAR_DELAY_MS = 500;  // the boss itself arrives in between

    // Scene settings.
    Ref<Transform> playerTransform;
    Ref<GameObject> bossArea;
    Ref<WaveManager> waveManager;

    void Start() override;
    void OnDestroy() override;

    void WaveChanged(const Wave& wave);
    void MobsCreated(const std::vector<MobData>& mobData);
    void BossDamageCollected(float amount, float health);
    void BossDefeated();
    // Half a second later, silently removes every mob within reach that is not a boss.
    void DestroyMobs();

    const std::string& BossName() const { return bossName_; }
    MobHandler* CurrentBoss() const { return currentBoss_.get(); }
    bool InFight() const { return static_cast<bool>(currentBoss_); }

private:
    void ClearField();
    void SetBonusPause(bool pause);

    std::string bossName_ = UNNAMED;
    Ref<MobHandler> currentBoss_;
    EventToken damageToken_ = 0, destroyedToken_ = 0;
    EventToken waveToken_ = 0, mobsToken_ = 0;
};

}  // namespace dg
