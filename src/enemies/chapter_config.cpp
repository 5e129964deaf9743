/*
 * Answers a run's questions about its chapter (the current wave, a mob's parameters, the
 * experience for a level) and makes the copy that difficulty scales. CopyFrom has to come before
 * IncreaseParamsBy: it gives the copy its own enemy rows, and scaling without it would change the
 * table the chapter was built with. Waves and curve stay shared by pointer.
 */
#include "enemies/chapter_config.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/math/mathf.h"
#include "platform/services/random.h"

namespace dg {

void Enemy::IncreaseParamsBy(float multiplier) {
    health_ *= multiplier;
    damage_ *= multiplier;
}

const Enemy* EnemyConfig::GetEnemyByObject(const Prefab* mob) const {
    for (const Enemy& enemy : enemies_) {
        if (enemy.EqualTo(mob)) return &enemy;
    }
    return nullptr;
}

void EnemyConfig::CopyFrom(const EnemyConfig& config) {
    // The rows are built aside and moved in last, so the source is fully read before the old rows
    // go.
    std::vector<Enemy> rows;
    rows.reserve(config.enemies_.size());
    for (const Enemy& enemy : config.enemies_)
        rows.emplace_back(enemy);
    enemies_ = std::move(rows);
}

void EnemyConfig::IncreaseParamsBy(float multiplier) {
    for (Enemy& enemy : enemies_)
        enemy.IncreaseParamsBy(multiplier);
}

int Wave::PoolSize() const {
    // Doubled in 64 bits because 2 * count can pass the range of an int. A count of 270 gives 540,
    // a negative one 0, and 15,000 is cut from 30,000 to 20,000.
    const int64_t size = 2 * static_cast<int64_t>(std::max(count_, 0));
    return static_cast<int>(std::min<int64_t>(size, MAX_CHAPTER_POOL_MOBS));
}

float Wave::GetSpawnTime() const {
    if (count_ == 0) return std::numeric_limits<float>::infinity();
    // 60 seconds and 30 mobs give one spawn every 2 seconds.
    return time_ / static_cast<float>(count_);
}

const Prefab* Wave::GetMob(Random& random) const {
    if (mobs_.empty()) return nullptr;
    return GetMob(random.Range(0, static_cast<int32_t>(mobs_.size())));
}

ChapterConfig::ChapterConfig(std::shared_ptr<EnemyConfig> enemyConfig, std::vector<Wave> waves,
                             AnimationCurve levelCurve, float curveMultiplier)
    : enemyConfig_(enemyConfig ? std::move(enemyConfig) : std::make_shared<EnemyConfig>()),
      waves_(std::make_shared<std::vector<Wave>>(std::move(waves))),
      levelCurve_(std::make_shared<AnimationCurve>(std::move(levelCurve))),
      curveMultiplier_(curveMultiplier) {
    Validate();
}

const Wave* ChapterConfig::GetWave(int index) const {
    if (index < 0 || index >= Waves()) return nullptr;
    return &(*waves_)[static_cast<size_t>(index)];
}

const Wave* ChapterConfig::GetWaveByTime(float time) const {
    const Wave* found = nullptr;
    // The scan goes on past a match: with durations 30, 60 and 20, a time of 40 gives the third
    // wave.
    for (const Wave& wave : *waves_) {
        if (wave.GetTime() <= time) found = &wave;
    }
    return found;
}

const Enemy* ChapterConfig::GetEnemyData(const Prefab* mob) const {
    return enemyConfig_->GetEnemyByObject(mob);
}

float ChapterConfig::GetLevelByTime(float time) const {
    return levelCurve_->Evaluate(time) * curveMultiplier_;
}

const AnimationCurve& ChapterConfig::LevelCurve() const {
    return *levelCurve_;
}

void ChapterConfig::CopyFrom(const ChapterConfig& config) {
    auto table = std::make_shared<EnemyConfig>();
    table->CopyFrom(*config.enemyConfig_);
    enemyConfig_ = std::move(table);
    waves_ = config.waves_;
    levelCurve_ = config.levelCurve_;
    curveMultiplier_ = config.curveMultiplier_;
}

void ChapterConfig::IncreaseParamsBy(float multiplier) {
    enemyConfig_->IncreaseParamsBy(multiplier);
}

void ChapterConfig::Validate() {
    float t = 0.0f;
    // Waves of 30 and 45 seconds are labelled 0 to 30 and 30 to 75, and the chapter 75. The list
    // is shared, so copies see the new wave labels too.
    for (Wave& wave : *waves_) {
        wave.waveStartTime = FloatToStringTime(t);
        t = t + wave.GetTime();
        wave.waveEndTime = FloatToStringTime(t);
    }
    chapterTime = FloatToStringTime(t);
}

}  // namespace dg
