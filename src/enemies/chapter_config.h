#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "meta/number_format.h"
#include "platform/math/animation_curve.h"

namespace dg {

class Prefab;
class PatternBase;
class Random;

// One row of a chapter's enemy table: the parameters of one mob kind.
class Enemy {
public:
    Enemy(float health, float damage, float speed, float experience, const Prefab* mob)
        : health_(health), damage_(damage), speed_(speed), experience_(experience), mob_(mob) {}
    Enemy(const Enemy& enemy) = default;

    float Health() const { return health_; }
    float Damage() const { return damage_; }
    float Speed() const { return speed_; }
    float Experience() const { return experience_; }
    const Prefab* Mob() const { return mob_; }

    // Templates are compared by identity.
    bool EqualTo(const Prefab* mob) const { return mob_ == mob; }
    // Health and damage only; speed and experience stay.
    void IncreaseParamsBy(float multiplier);

private:
    float health_;
    float damage_;
    float speed_;
    float experience_;
    const Prefab* mob_;
};

// The enemy table of a chapter: one row per mob kind.
class EnemyConfig {
public:
    EnemyConfig() = default;
    explicit EnemyConfig(std::vector<Enemy> enemies) : enemies_(std::move(enemies)) {}

    int Count() const { return static_cast<int>(enemies_.size()); }
    // The index must be valid.
    const Enemy& GetEnemy(int index) const { return enemies_[static_cast<size_t>(index)]; }
    // First row, in table order, describing `mob`; none when no row does.
    const Enemy* GetEnemyByObject(const Prefab* mob) const;
    // Fresh rows copied from `config`.
    void CopyFrom(const EnemyConfig& config);
    void IncreaseParamsBy(float multiplier);

private:
    std::vector<Enemy> enemies_;
};

class WaveMob {
public:
    explicit WaveMob(const Prefab* templ) : template_(templ) {}
    const Prefab* Template() const { return template_; }

private:
    const Prefab* template_;
};

// Every mob of a pool is made when the run starts (some 1.3 KB each), so counts are bounded
// well above any wave we ship (270) and the 10,000-mob frame benchmark: a wave spawns at most
// MAX_WAVE_COUNT mobs and a chapter's pools hold at most MAX_CHAPTER_POOL_MOBS in all.
inline constexpr int MAX_WAVE_COUNT = 5000;
inline constexpr int MAX_CHAPTER_POOL_MOBS = 20000;

// One timed wave: how long it lasts, how many mobs it spawns over that time, where they
// appear and which kinds it draws from.
class Wave {
public:
    Wave(std::vector<WaveMob> mobs, float time, int count,
         std::shared_ptr<const PatternBase> pattern)
        : time_(time), count_(count), pattern_(std::move(pattern)), mobs_(std::move(mobs)) {}

    int Mobs() const { return static_cast<int>(mobs_.size()); }
    const PatternBase* GetPattern() const { return pattern_.get(); }
    float GetTime() const { return time_; }
    int GetCount() const { return count_; }
    // The pool a mob kind of this wave needs: twice the count (mobs that leave the view are
    // still out while the next ones spawn), at most MAX_CHAPTER_POOL_MOBS so that a chapter
    // built in code past the loader's checks cannot overflow or exhaust memory.
    int PoolSize() const;
    // _time / _count; a count of 0 gives positive infinity.
    float GetSpawnTime() const;
    // A uniformly drawn entry; none for a wave without entries (the loader rejects those).
    const Prefab* GetMob(Random& random) const;
    const Prefab* GetMob(int index) const { return mobs_[static_cast<size_t>(index)].Template(); }

    // Labels of the wave's place in the chapter, rewritten by ChapterConfig::Validate.
    std::string waveStartTime;
    std::string waveEndTime;

private:
    float time_;
    int count_;
    std::shared_ptr<const PatternBase> pattern_;
    std::vector<WaveMob> mobs_;
};

// The script of a run: waves in play order, the enemy table and the level curve.
//
// Ownership: the wave list and the curve are shared between the authored chapter and its
// run-time copies (read-only in play); each copy owns its enemy table, so difficulty scaling
// never reaches the authored rows.
class ChapterConfig {
public:
    ChapterConfig() = default;
    ChapterConfig(std::shared_ptr<EnemyConfig> enemyConfig, std::vector<Wave> waves,
                  AnimationCurve levelCurve, float curveMultiplier);

    int Waves() const { return waves_ ? static_cast<int>(waves_->size()) : 0; }
    // None past the last wave: the wave manager's end-of-chapter signal.
    const Wave* GetWave(int index) const;
    // The last wave whose own duration is at most `time` (durations, not chapter starts).
    const Wave* GetWaveByTime(float time) const;
    const Enemy* GetEnemyData(const Prefab* mob) const;
    static std::string FloatToStringTime(float time) { return dg::FloatToStringTime(time); }
    float GetLevelByTime(float time) const;

    // Makes this chapter a run-time copy of `config`: fresh enemy rows, the same waves and
    // curve, the same multiplier; the chapter label is not copied.
    void CopyFrom(const ChapterConfig& config);
    void IncreaseParamsBy(float multiplier);
    // Rewrites the wave and chapter time labels (the editor's validation hook; the loader
    // calls it).
    void Validate();

    const std::shared_ptr<std::vector<Wave>>& SharedWaves() const { return waves_; }
    float CurveMultiplier() const { return curveMultiplier_; }
    const AnimationCurve& LevelCurve() const;

    std::string chapterTime;

private:
    std::shared_ptr<EnemyConfig> enemyConfig_ = std::make_shared<EnemyConfig>();
    std::shared_ptr<std::vector<Wave>> waves_ = std::make_shared<std::vector<Wave>>();
    std::shared_ptr<const AnimationCurve> levelCurve_ = std::make_shared<AnimationCurve>();
    float curveMultiplier_ = 1.0f;
};

}  // namespace dg
