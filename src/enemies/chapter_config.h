#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/animation_curve.h"

namespace dg {

class Prefab;
class PatternBase;
class Random;

// Minutes and seconds, each at least two digits: 75.9 -> "01:15", 6000 -> "100:00".
std::string FloatToStringTime(float time);

// One row of a chapter's enemy table: the parameters of one mob kind.
class Enemy {
public:
    Enemy(float health, float damage, float speed, float experience, const Prefab* mob)
        : _health(health), _damage(damage), _speed(speed), _experience(experience), _mob(mob) {}
    Enemy(const Enemy& enemy) = default;

    float Health() const { return _health; }
    float Damage() const { return _damage; }
    float Speed() const { return _speed; }
    float Experience() const { return _experience; }
    const Prefab* Mob() const { return _mob; }

    // Templates are compared by identity.
    bool EqualTo(const Prefab* mob) const { return _mob == mob; }
    // Health and damage only; speed and experience stay.
    void IncreaseParamsBy(float multiplier);

private:
    float _health;
    float _damage;
    float _speed;
    float _experience;
    const Prefab* _mob;
};

// The enemy table of a chapter: one row per mob kind.
class EnemyConfig {
public:
    EnemyConfig() = default;
    explicit EnemyConfig(std::vector<Enemy> enemies) : _enemies(std::move(enemies)) {}

    int Count() const { return static_cast<int>(_enemies.size()); }
    // The index must be valid.
    const Enemy& GetEnemy(int index) const { return _enemies[static_cast<size_t>(index)]; }
    // First row, in table order, describing `mob`; none when no row does.
    const Enemy* GetEnemyByObject(const Prefab* mob) const;
    // Fresh rows copied from `config`.
    void CopyFrom(const EnemyConfig& config);
    void IncreaseParamsBy(float multiplier);

private:
    std::vector<Enemy> _enemies;
};

class WaveMob {
public:
    explicit WaveMob(const Prefab* templ) : _template(templ) {}
    const Prefab* Template() const { return _template; }

private:
    const Prefab* _template;
};

// One timed wave: how long it lasts, how many mobs it spawns over that time, where they
// appear and which kinds it draws from.
class Wave {
public:
    Wave(std::vector<WaveMob> mobs, float time, int count,
         std::shared_ptr<const PatternBase> pattern)
        : _time(time), _count(count), _pattern(std::move(pattern)), _mobs(std::move(mobs)) {}

    int Mobs() const { return static_cast<int>(_mobs.size()); }
    const PatternBase* GetPattern() const { return _pattern.get(); }
    const std::shared_ptr<const PatternBase>& SharedPattern() const { return _pattern; }
    float GetTime() const { return _time; }
    int GetCount() const { return _count; }
    // _time / _count; a count of 0 gives positive infinity.
    float GetSpawnTime() const;
    // A uniformly drawn entry; none for a wave without entries (the loader rejects those).
    const Prefab* GetMob(Random& random) const;
    const Prefab* GetMob(int index) const { return _mobs[static_cast<size_t>(index)].Template(); }

    // Labels of the wave's place in the chapter, rewritten by ChapterConfig::Validate.
    std::string WaveStartTime;
    std::string WaveEndTime;

private:
    float _time;
    int _count;
    std::shared_ptr<const PatternBase> _pattern;
    std::vector<WaveMob> _mobs;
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

    int Waves() const { return _waves ? static_cast<int>(_waves->size()) : 0; }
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

    const EnemyConfig& GetEnemyConfig() const { return *_enemyConfig; }
    const std::shared_ptr<EnemyConfig>& SharedEnemyConfig() const { return _enemyConfig; }
    const std::shared_ptr<std::vector<Wave>>& SharedWaves() const { return _waves; }
    void SetWaves(std::vector<Wave> waves);
    float CurveMultiplier() const { return _curveMultiplier; }
    const AnimationCurve& LevelCurve() const;

    std::string _chapterTime;

private:
    std::shared_ptr<EnemyConfig> _enemyConfig = std::make_shared<EnemyConfig>();
    std::shared_ptr<std::vector<Wave>> _waves = std::make_shared<std::vector<Wave>>();
    std::shared_ptr<const AnimationCurve> _levelCurve = std::make_shared<AnimationCurve>();
    float _curveMultiplier = 1.0f;
};

}  // namespace dg
