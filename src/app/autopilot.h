#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/math/vector3.h"
#include "platform/scene/object.h"

namespace dg {

class Engine;
class MobHandler;
class Scene;

// What a run did, as the autopilot reports it.
struct RunReport {
    uint64_t seed = 0;
    double minutes = 0.0;  // asked for
    int64_t frames = 0;
    float secondsSurvived = 0.0f;
    bool gameOver = false;
    int kills = 0;
    int level = 1;
    int modulesPeak = 0;
    int modulesEnd = 0;
    int coinsEarned = 0;
    int64_t shotsFired = 0;
    int cardsPicked = 0;
    std::map<std::string, int> cardsByKind;   // picked, by the card's kind (its upgrade name)
    std::map<std::string, int> offersByKind;  // shown, by kind
    // What the craft was lost to: "boss" (in a boss fight), "wave" (to the mobs), or empty
    // when it lived to the end.
    std::string lostTo;
    int bossesMet = 0;     // boss fights begun
    int bossesKilled = 0;  // of those, won
    int chestsCollected = 0;
    int chestHeals = 0;                       // chests that found no unit to raise
    std::map<std::string, int> wheelResults;  // units raised by the wheel, by kind
    // Pacing, in seconds of run time; negative when it never happened.
    float firstMobSeconds = -1.0f;
    float firstKillSeconds = -1.0f;
    float firstLevelSeconds = -1.0f;
    float firstCardSeconds = -1.0f;
    int mobsAlivePeak = 0;
    std::vector<int> modulesByMinute;  // at the end of each whole minute survived
    std::vector<int> levelByMinute;
    std::vector<std::string> stateHashes;   // every 10 s of game time (HashGameState)
    std::vector<int> mobsOnScreenByMinute;  // median of a sample a second, each whole minute
    // Machine-dependent; kept apart so equal seeds give equal reports without it.
    double framesPerSecond = 0.0;
    double wallSeconds = 0.0;

    // JSON text; the "performance" member only when `withSpeed`.
    std::string ToJson(bool withSpeed) const;
};

// A simple pilot: it holds the pointer down and steers the joystick toward free modules,
// chests and orbs and away from crowds of mobs, and answers the upgrade choice and the luck
// wheel when they are offered. It
// draws no random numbers, so a seeded run stays reproducible.
class Autopilot {
public:
    explicit Autopilot(Engine& engine) : engine_(engine) {}

    // Sets this frame's input from the scene as it is; call before every Tick.
    void Steer();
    int CardsPicked() const { return cardsPicked_; }
    int BossesMet() const { return bossesMet_; }
    int BossesKilled() const { return bossesKilled_; }
    float FirstCardSeconds() const { return firstCard_; }
    const std::map<std::string, int>& CardsByKind() const { return cardsByKind_; }
    const std::map<std::string, int>& OffersByKind() const { return offersByKind_; }
    // A boss fight is going on.
    bool InBossFight() const { return boss_.get() != nullptr; }
    const std::map<std::string, int>& WheelResults() const { return wheelResults_; }
    int ChestsCollected() const { return chestsCollected_; }
    int ChestHeals() const { return chestHeals_; }

private:
    Vector3 Heading(Scene& scene, Vector3 craft);
    bool AnswerUpgrade(Scene& scene);
    // Spins an open luck wheel, lets it run and claims what it stops on.
    bool AnswerWheel(Scene& scene);
    // Counts the fights as the boss manager begins and ends them.
    void WatchBosses(Scene& scene);
    // Keeps the chest counts while the craft's chest system is there to ask (not after the
    // craft is lost).
    void WatchChests(Scene& scene);
    // Away from boss shots, the boss itself and the line of an announced dash.
    static Vector3 Dodge(Scene& scene, Vector3 craft);

    Engine& engine_;
    int64_t frame_ = 0;
    int cardsPicked_ = 0;
    int bossesMet_ = 0;
    int bossesKilled_ = 0;
    Ref<MobHandler> boss_;
    float firstCard_ = -1.0f;
    std::map<std::string, int> cardsByKind_;
    std::map<std::string, int> offersByKind_;
    std::map<std::string, int> wheelResults_;
    int chestsCollected_ = 0;
    int chestHeals_ = 0;
};

// Plays a whole run headless at full speed, fixed 1/60 s frames, and writes the report.
int RunAutopilot(const ProgramOptions& options);

}  // namespace dg
