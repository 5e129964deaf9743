#include "enemies/chapter_config.h"

#include <cstdio>
#include <limits>

#include "platform/math/mathf.h"
#include "platform/services/random.h"

namespace dg {

std::string FloatToStringTime(float time) {
    const int32_t minutes = Mathf::TruncToInt(time / 60.0f);
    const int32_t seconds = Mathf::TruncToInt(time) % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return text;
}

void Enemy::IncreaseParamsBy(float multiplier) {
    _health *= multiplier;
    _damage *= multiplier;
}

const Enemy* EnemyConfig::GetEnemyByObject(const Prefab* mob) const {
    for (const Enemy& enemy : _enemies) {
        if (enemy.EqualTo(mob)) return &enemy;
    }
    return nullptr;
}

void EnemyConfig::CopyFrom(const EnemyConfig& config) {
    std::vector<Enemy> rows;
    rows.reserve(config._enemies.size());
    for (const Enemy& enemy : config._enemies)
        rows.emplace_back(enemy);
    _enemies = std::move(rows);
}

void EnemyConfig::IncreaseParamsBy(float multiplier) {
    for (Enemy& enemy : _enemies)
        enemy.IncreaseParamsBy(multiplier);
}

float Wave::GetSpawnTime() const {
    if (_count == 0) return std::numeric_limits<float>::infinity();
    return _time / static_cast<float>(_count);
}

const Prefab* Wave::GetMob(Random& random) const {
    if (_mobs.empty()) return nullptr;
    return GetMob(random.Range(0, static_cast<int32_t>(_mobs.size())));
}

ChapterConfig::ChapterConfig(std::shared_ptr<EnemyConfig> enemyConfig, std::vector<Wave> waves,
                             AnimationCurve levelCurve, float curveMultiplier)
    : _enemyConfig(enemyConfig ? std::move(enemyConfig) : std::make_shared<EnemyConfig>()),
      _waves(std::make_shared<std::vector<Wave>>(std::move(waves))),
      _levelCurve(std::make_shared<AnimationCurve>(std::move(levelCurve))),
      _curveMultiplier(curveMultiplier) {
    Validate();
}

const Wave* ChapterConfig::GetWave(int index) const {
    if (index < 0 || index >= Waves()) return nullptr;
    return &(*_waves)[static_cast<size_t>(index)];
}

const Wave* ChapterConfig::GetWaveByTime(float time) const {
    const Wave* found = nullptr;
    for (const Wave& wave : *_waves) {
        if (wave.GetTime() <= time) found = &wave;
    }
    return found;
}

const Enemy* ChapterConfig::GetEnemyData(const Prefab* mob) const {
    return _enemyConfig->GetEnemyByObject(mob);
}

float ChapterConfig::GetLevelByTime(float time) const {
    return _levelCurve->Evaluate(time) * _curveMultiplier;
}

const AnimationCurve& ChapterConfig::LevelCurve() const {
    return *_levelCurve;
}

void ChapterConfig::CopyFrom(const ChapterConfig& config) {
    auto table = std::make_shared<EnemyConfig>();
    table->CopyFrom(*config._enemyConfig);
    _enemyConfig = std::move(table);
    _waves = config._waves;
    _levelCurve = config._levelCurve;
    _curveMultiplier = config._curveMultiplier;
}

void ChapterConfig::IncreaseParamsBy(float multiplier) {
    _enemyConfig->IncreaseParamsBy(multiplier);
}

void ChapterConfig::SetWaves(std::vector<Wave> waves) {
    _waves = std::make_shared<std::vector<Wave>>(std::move(waves));
}

void ChapterConfig::Validate() {
    float t = 0.0f;
    for (Wave& wave : *_waves) {
        wave.WaveStartTime = FloatToStringTime(t);
        t = t + wave.GetTime();
        wave.WaveEndTime = FloatToStringTime(t);
    }
    _chapterTime = FloatToStringTime(t);
}

}  // namespace dg
