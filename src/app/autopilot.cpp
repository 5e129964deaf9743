/*
 * Plays the game without a person and reports how the run went. RunAutopilot sets up the engine,
 * then alternates Steer and a fixed-length Tick until the frames run out, the scene fails or the
 * run is lost. Steer first updates the boss and chest tallies, then answers an open wheel or
 * upgrade choice, and only when neither needs an answer steers the craft through Heading and
 * Dodge. The tallies kept by the pilot and the scene's RunStats are merged into a RunReport, which
 * ToJson turns into the output text.
 */
#include "app/autopilot.h"

#include <fmt/core.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/game_session.h"
#include "app/state_hash.h"
#include "content/run_stats.h"
#include "enemies/boss_behaviour.h"
#include "enemies/boss_bullet.h"
#include "enemies/boss_manager.h"
#include "enemies/dash_object.h"
#include "enemies/mob_handler.h"
#include "enemies/mob_moving_system.h"
#include "interface/global_ui.h"
#include "interface/luck_wheel.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/random.h"
#include "progression/chest_bonus_system.h"
#include "progression/chest_object.h"
#include "progression/experience_object.h"
#include "progression/upgrade_card_ui.h"
#include "progression/upgrade_data.h"
#include "progression/upgrade_grid_point.h"
#include "services/game_config.h"
#include "ship/base_module.h"
#include "ship/player_controller.h"
#include "ship/upgrade_unit.h"
#include "stage/stage_manager.h"

namespace dg {

namespace {

// One length for the ticks, the frame count and the circling angle, so game time depends on frames
// played and not on the speed of the machine.
constexpr float FRAME_TIME = 1.0f / 60.0f;

// Lets a unique_ptr own the report file on every return path; unique_ptr does not call its deleter
// for a null pointer, so fclose gets an open file.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
constexpr float MODULE_REACH = 45.0f;  // free modules farther than this are ignored
constexpr float ORB_REACH = 22.0f;
constexpr float CROWD_RADIUS = 9.0f;  // mobs closer than this push the craft away
// In a boss fight the pilot closes in to about this distance, inside its guns' reach (9 to 11
// from each gun), and lets the dodge keep it off the body and the shots: a pilot that only
// fled would never end the fight, since the run's clock and the waves wait for it.
constexpr float BOSS_STANDOFF = 10.0f;

// Drops the height, so distances and directions are measured on the ground plane, the one the
// stick steers in.
Vector3 Flat(Vector3 v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

// The ordered JSON type keeps keys in the order they are added here, so reports of two runs can be
// compared line by line.
std::string RunReport::ToJson(bool withSpeed) const {
    nlohmann::ordered_json j;
    j["seed"] = seed;
    j["minutes"] = minutes;
    j["frames"] = frames;
    j["seconds_survived"] = std::round(static_cast<double>(secondsSurvived) * 100.0) / 100.0;
    j["game_over"] = gameOver;
    j["kills"] = kills;
    j["level"] = level;
    j["modules_peak"] = modulesPeak;
    j["modules_end"] = modulesEnd;
    j["coins_earned"] = coinsEarned;
    j["shots_fired"] = shotsFired;
    j["bosses_met"] = bossesMet;
    j["bosses_killed"] = bossesKilled;
    j["cards_picked"] = cardsPicked;
    j["cards_by_kind"] = cardsByKind;
    j["offers_by_kind"] = offersByKind;
    // Nobody lost when the frames simply ran out; that is written as null rather than as an empty
    // string.
    j["lost_to"] = lostTo.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(lostTo);
    j["chests"] = {
        {"collected", chestsCollected}, {"heals", chestHeals}, {"wheel_results", wheelResults}};
    // A negative time means the event did not happen and becomes null; others are rounded to
    // tenths, so 12.34 gives 12.3.
    const auto mark = [](float seconds) {
        return seconds < 0.0f
                   ? nlohmann::ordered_json()
                   : nlohmann::ordered_json(std::round(static_cast<double>(seconds) * 10.0) / 10.0);
    };
    j["pacing"] = {{"first_mob_s", mark(firstMobSeconds)},
                   {"first_kill_s", mark(firstKillSeconds)},
                   {"first_level_s", mark(firstLevelSeconds)},
                   {"first_card_s", mark(firstCardSeconds)},
                   {"mobs_alive_peak", mobsAlivePeak},
                   {"modules_by_minute", modulesByMinute},
                   {"level_by_minute", levelByMinute},
                   {"mobs_on_screen_by_minute", mobsOnScreenByMinute}};
    j["state_hashes"] = stateHashes;
    // Speed depends on the machine, so it is left out when reports of the same seed are to match.
    if (withSpeed) {
        j["performance"] = {{"frames_per_second", std::round(framesPerSecond)},
                            {"wall_seconds", std::round(wallSeconds * 1000.0) / 1000.0}};
    }
    return j.dump(2);
}

// Where to go: toward the most worthwhile thing in reach (a free module grows the craft and
// counts for three orbs), pushed away from every mob inside the crowd radius, harder the
// closer it is.
Vector3 Autopilot::Heading(Scene& scene, Vector3 craft) {
    Vector3 goal{};
    float bestScore = 0.0f;
    bool found = false;
    const auto consider = [&](Vector3 at, float worth, float reach) {
        const Vector3 d = Flat(at - craft);
        const float distance = d.Magnitude();
        // Things almost under the craft are skipped too, which also keeps a zero vector from being
        // chosen as the goal and normalized.
        if (distance > reach || distance < 0.5f) return;
        // Worth fades with distance: a module 14 away scores 3 / 15 = 0.2 and loses to an orb of
        // experience 1 at distance 4, which scores 2 / 5 = 0.4. Equal scores keep the one
        // considered first.
        const float score = worth / (1.0f + distance);
        if (score > bestScore) {
            bestScore = score;
            goal = d;
            found = true;
        }
    };
    for (BaseModule* module : scene.FindObjectsOfType<BaseModule>()) {
        if (module->State() != BaseModule::ModuleState::Free) continue;
        if (!module->gameObject().ActiveInHierarchy()) continue;
        consider(module->transform().Position(), 3.0f, MODULE_REACH);
    }
    for (ChestObject* chest : scene.FindObjectsOfType<ChestObject>()) {
        if (!chest->collectable) continue;
        consider(chest->transform().Position(), 6.0f, MODULE_REACH);
    }
    for (ExperienceObject* orb : scene.FindObjectsOfType<ExperienceObject>()) {
        if (!orb->collectable || !orb->gameObject().ActiveInHierarchy()) continue;
        consider(orb->transform().Position(), 1.0f + orb->Experience(), ORB_REACH);
    }
    Vector3 heading = found ? goal.Normalized() : Vector3{};
    if (!found) {
        // Nothing to fetch: circle slowly, so the guns meet the mobs and orbs come in reach.
        const float a = static_cast<float>(frame_) * FRAME_TIME * 0.35f;
        // The angle grows by 0.35 radians per second of game time, so a full circle takes about 18
        // s. Counting frames instead of reading a clock keeps it reproducible.
        heading = Vector3{std::cos(a), 0.0f, std::sin(a)} * 0.6f;
    }

    // An active boss overrides the pickup goal while it is farther than the standoff. Inside that
    // distance a found pickup keeps its heading, and without one the craft circles the boss at 0.6
    // of full stick.
    if (const MobHandler* boss = boss_.get(); boss && boss->gameObject().ActiveInHierarchy()) {
        const Vector3 d = Flat(boss->transform().Position() - craft);
        const float distance = d.Magnitude();
        if (distance > BOSS_STANDOFF) {
            heading = d / distance;
        } else if (!found && distance > 0.01f) {
            heading = Vector3{-d.z, 0.0f, d.x} / distance * 0.6f;  // circle it
        }
    }

    Vector3 away{};
    if (MobMovingSystem* mobs = scene.FindObjectOfType<MobMovingSystem>()) {
        for (const MobData& mob : mobs->Mobs()) {
            if (!mob.mobHandler || mob.mobHandler->idle) continue;
            const Vector3 d = Flat(craft - mob.mobTransform->Position());
            const float distance = d.Magnitude();
            if (distance < 0.01f || distance > CROWD_RADIUS) continue;
            // A unit direction scaled by 1 - distance / radius: a mob 3 away pushes with 2/3, one
            // at 9 with nothing. The lower distance limit above keeps this from dividing by zero.
            away = away + d * ((CROWD_RADIUS - distance) / (CROWD_RADIUS * distance));
        }
    }
    // The weights set the priorities: a mob 3 away pushes with 2/3 * 1.5 = 1, enough to cancel a
    // full heading, and dodging counts twice as much as the crowd.
    Vector3 steer = heading + away * 1.5f + Dodge(scene, craft) * 3.0f;
    const float length = steer.Magnitude();
    // Only longer vectors are shortened, so weak or opposing pulls still give a gentle stick.
    if (length > 1.0f) steer = steer / length;
    return steer;
}

// Sums pushes away from active shots, boss bodies and dash lines; Heading weighs the result
// against its goal. The vector is not limited here, since Heading caps the final sum.
Vector3 Autopilot::Dodge(Scene& scene, Vector3 craft) {
    constexpr float SHOT_RADIUS = 7.0f;
    constexpr float BOSS_RADIUS = 6.0f;  // its body; closer than this it rams the craft
    Vector3 away{};
    // Same falloff as for the crowd: a shot 3.5 away, half its radius, pushes with 0.5, or 1.5
    // after the weight in Heading.
    const auto push = [&](Vector3 from, float radius) {
        const Vector3 d = Flat(craft - from);
        const float distance = d.Magnitude();
        if (distance < 0.01f || distance > radius) return;
        away = away + d * ((radius - distance) / (radius * distance));
    };
    for (BossBullet* shot : scene.FindObjectsOfType<BossBullet>()) {
        if (!shot->gameObject().ActiveInHierarchy()) continue;
        // Where the shot will be a moment from now counts as much as where it is.
        push(shot->transform().Position(), SHOT_RADIUS);
        // The second push looks 0.3 s ahead: a shot 6 away closing at 10 per second is also
        // treated as one 3 away. Shots without a body get only the first push.
        if (const Rigidbody* body = shot->GetComponent<Rigidbody>())
            push(shot->transform().Position() + body->velocity * 0.3f, SHOT_RADIUS);
    }
    for (BossBehaviour* boss : scene.FindObjectsOfType<BossBehaviour>()) {
        if (!boss->gameObject().ActiveInHierarchy()) continue;
        push(boss->transform().Position(), BOSS_RADIUS);
    }
    for (DashObject* marker : scene.FindObjectsOfType<DashObject>()) {
        if (!marker->gameObject().ActiveInHierarchy()) continue;
        // Step off the dash's line, to whichever side the craft already leans.
        const Vector3 along = Flat(marker->Direction()).Normalized();
        // The dash direction turned by a quarter in the ground plane: a dash along +x gives a side
        // of +z. The step keeps its strength of 1.5 at any distance, and a craft exactly on the
        // line goes to the positive side.
        const Vector3 side{-along.z, 0.0f, along.x};
        const Vector3 offset = Flat(craft - marker->transform().Position());
        away = away + side * (Vector3::Dot(offset, side) >= 0.0f ? 1.5f : -1.5f);
    }
    return away;
}

// Counts bosses by watching the manager's current one change, so it has to run every frame. It
// also sets boss_, which Heading reads later in the same frame.
void Autopilot::WatchBosses(Scene& scene) {
    const BossManager* manager = scene.FindObjectOfType<BossManager>();
    MobHandler* current = manager ? manager->CurrentBoss() : nullptr;
    if (current == boss_.get()) return;
    // The old boss's health is read before boss_ is replaced. One that leaves with health
    // remaining is not counted as killed.
    if (MobHandler* last = boss_.get(); last && last->CurrentHealth() <= 0.0f) ++bossesKilled_;
    if (current) ++bossesMet_;
    boss_ = current;
}

void Autopilot::WatchChests(Scene& scene) {
    if (const ChestBonusSystem* chests = scene.FindObjectOfType<ChestBonusSystem>()) {
        // These are running totals that get copied, not added, so reading them each frame counts
        // nothing twice. If the system is absent, the last values stay.
        chestsCollected_ = chests->ChestsCollected();
        chestHeals_ = chests->HealsGiven();
    }
}

// Moves an open wheel one phase along per call. Returns true for as long as it is open, including
// while it spins, so Steer does nothing else in that frame.
bool Autopilot::AnswerWheel(Scene& scene) {
    const GlobalUI* ui = scene.Service<GlobalUI>();
    LuckWheel* wheel = ui ? ui->luckWheel.get() : nullptr;
    if (!wheel || !wheel->gameObject().ActiveInHierarchy()) return false;
    switch (wheel->CurrentPhase()) {
        case LuckWheel::Phase::Ready:
            wheel->Spin();
            break;
        case LuckWheel::Phase::Spinning:
            break;
        case LuckWheel::Phase::Result: {
            // The prize is read before Complete closes the result. A null or any other kind of
            // data makes the cast null and is tallied as "none".
            const auto* unit = dynamic_cast<const UpgradeUnit*>(wheel->CurrentData());
            ++wheelResults_[unit ? unit->UpgradeType() : std::string("none")];
            wheel->Complete();
            break;
        }
    }
    return true;
}

// Cards first (the first offered, which keeps the choice reproducible), then the tap a card
// may ask for: a free grid point or a level-up marker, pressed through the camera.
bool Autopilot::AnswerUpgrade(Scene& scene) {
    const std::vector<UpgradeCardUI*> cards = scene.FindObjectsOfType<UpgradeCardUI>();
    for (UpgradeCardUI* card : cards) {
        if (card->gameObject().ActiveInHierarchy() && card->Data()) {
            // A choice is answered in the frame it appears, so each offer counts once.
            for (const UpgradeCardUI* offered : cards) {
                // Counts every card on offer, the chosen one included, so picks can be set against
                // offers per kind.
                if (offered->gameObject().ActiveInHierarchy() && offered->Data())
                    ++offersByKind_[offered->Data()->name];
            }
            ++cardsByKind_[card->Data()->name];
            // Negative means no card has been picked yet, so only the first pick records its time.
            if (firstCard_ < 0.0f) {
                const RunStats* stats = scene.FindObjectOfType<RunStats>();
                firstCard_ = stats ? stats->SecondsSurvived() : 0.0f;
            }
            // Comes after the tallies, which need the card's data as it was when offered.
            card->Select();
            ++cardsPicked_;
            return true;
        }
    }
    // Grid and level-up points are pressed only while the game is paused; otherwise the craft goes
    // on flying.
    if (!GameConfig::Pause(engine_)) return false;
    Camera* camera = Camera::Main(scene);
    if (!camera) return false;
    const auto tap = [&](const Component& point) {
        const Vector3 screen = camera->WorldToScreenPoint(point.transform().Position());
        Input& input = engine_.input();
        // A press needs the pointer up first; the press lands on the next frame.
        if (input.PointerHeld()) {
            // Flying leaves the pointer held, so a tap usually takes two calls: this one releases
            // it over the point, the next presses there.
            input.SetPointer(false, {screen.x, screen.y});
        } else {
            input.SetPointer(true, {screen.x, screen.y});
        }
        // True makes Steer return at once; going on would move the pointer to the screen centre
        // and lose the press.
        return true;
    };
    for (UpgradeGridPoint* point : scene.FindObjectsOfType<UpgradeGridPoint>()) {
        if (point->gameObject().ActiveInHierarchy()) return tap(*point);
    }
    for (UpgradeLevelUpPoint* point : scene.FindObjectsOfType<UpgradeLevelUpPoint>()) {
        if (point->gameObject().ActiveInHierarchy()) return tap(*point);
    }
    return false;
}

// Runs once before each engine tick and sets the input that tick will see.
void Autopilot::Steer() {
    ++frame_;
    Scene* scene = engine_.ActiveScene();
    if (!scene) return;
    // Centres the stick first, so the early returns below leave the craft without a push; only the
    // last line sets a real direction.
    engine_.joystick().SetOverride(true, {});
    // The game opens on the menu: start the run as the START button would.
    if (StageManager* stage = scene->FindObjectOfType<StageManager>();
        stage && stage->State() == StageManager::StageState::Menu) {
        stage->StartStage();
        return;
    }
    WatchBosses(*scene);
    WatchChests(*scene);
    if (AnswerWheel(*scene)) return;
    if (AnswerUpgrade(*scene)) return;
    PlayerController* player = scene->FindObjectOfType<PlayerController>();
    if (!player) return;
    const Vector3 steer = Heading(*scene, player->transform().Position());
    const Vector2 centre = engine_.input().ScreenSize() * 0.5f;
    engine_.input().SetPointer(true, centre);
    // The ground plane's x and z become the stick's x and y; Heading has already kept the length
    // within 1.
    engine_.joystick().SetOverride(true, {steer.x, steer.z});
}

int RunAutopilot(const ProgramOptions& given) {
    // A copy, because a missing seed is filled in below.
    ProgramOptions options = given;
    // Opened before the run: a report that cannot be written is said now, with the reason,
    // rather than after the minutes of play it was to hold.
    std::unique_ptr<std::FILE, FileCloser> out;
    // With "-" the file pointer stays null, which further down means standard output.
    if (options.report != "-") {
        out.reset(std::fopen(options.report.c_str(), "wb"));
        if (!out) {
            fmt::print(stderr, "driftgrid: cannot write the report to {}: {}\n", options.report,
                       std::strerror(errno));
            return exit_code::USAGE;
        }
    }
    // A seed drawn from the clock is stored in the options and then in the report, so the same run
    // can be asked for again.
    if (!options.seed) options.seed = Random::FromClock().NextInt();
    Engine engine;
    SceneFailure failure;
    // The engine keeps a way to fill in failure, which the loop checks after each tick.
    SetUpEngine(engine, options, &failure);
    Autopilot pilot(engine);

    // At least one frame: a sliver of a minute still plays something.
    const auto frames = std::max<int64_t>(
        1, static_cast<int64_t>(std::llround(options.minutes * 60.0 / FRAME_TIME)));
    // Taken after the setup, so the measured speed covers the frames alone.
    const auto start = std::chrono::steady_clock::now();
    RunReport report;
    report.seed = *options.seed;
    report.minutes = options.minutes;
    StateHashTrail hashes;
    for (int64_t i = 0; i < frames; ++i) {
        pilot.Steer();
        engine.Tick(FRAME_TIME);
        ++report.frames;
        // Checked before anything is sampled from the scene; a failed run ends without a report.
        if (failure.failed) return ReportSceneFailure(failure);
        // Sample says whether this frame added a mark; only then is the newest hash copied to the
        // report.
        if (hashes.Sample(report.frames, engine.ActiveScene()))
            report.stateHashes.push_back(HashText(hashes.Marks().back().hash));
        Scene* scene = engine.ActiveScene();
        const RunStats* stats = scene ? scene->FindObjectOfType<RunStats>() : nullptr;
        if (stats && stats->GameOver()) {
            // Decided in the frame the run is lost, from whether the pilot is in a boss fight at
            // that moment.
            report.lostTo = pilot.InBossFight() ? "boss" : "wave";
            break;
        }
    }
    report.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    report.framesPerSecond =
        report.wallSeconds > 0.0 ? static_cast<double>(report.frames) / report.wallSeconds : 0.0;

    if (Scene* scene = engine.ActiveScene()) {
        // Without RunStats these fields keep their initial values; the pilot's own counts below
        // are filled in regardless.
        if (const RunStats* stats = scene->FindObjectOfType<RunStats>()) {
            report.secondsSurvived = stats->SecondsSurvived();
            report.gameOver = stats->GameOver();
            report.kills = stats->Kills();
            report.level = stats->Level();
            report.modulesPeak = stats->PeakModules();
            report.modulesEnd = stats->ModulesNow();
            report.coinsEarned = stats->CoinsEarned();
            report.shotsFired = stats->ShotsFired();
            report.firstMobSeconds = stats->FirstMobSeconds();
            report.firstKillSeconds = stats->FirstKillSeconds();
            report.firstLevelSeconds = stats->FirstLevelSeconds();
            report.mobsAlivePeak = stats->PeakMobsAlive();
            report.modulesByMinute = stats->ModulesByMinute();
            report.levelByMinute = stats->LevelByMinute();
            report.mobsOnScreenByMinute = stats->MobsOnScreenByMinute();
        }
    }
    report.cardsPicked = pilot.CardsPicked();
    report.bossesMet = pilot.BossesMet();
    report.bossesKilled = pilot.BossesKilled();
    report.firstCardSeconds = pilot.FirstCardSeconds();
    report.cardsByKind = pilot.CardsByKind();
    report.offersByKind = pilot.OffersByKind();
    report.wheelResults = pilot.WheelResults();
    report.chestsCollected = pilot.ChestsCollected();
    report.chestHeals = pilot.ChestHeals();

    const std::string text = report.ToJson(!options.reportDeterministic) + "\n";
    // Only the JSON goes to standard output, without the summary line, so another program can
    // parse it.
    if (!out) {
        fmt::print("{}", text);
        return exit_code::OK;
    }
    // A full disk shows at the flush or the close, not always at the write.
    const bool written = std::fwrite(text.data(), 1, text.size(), out.get()) == text.size() &&
                         std::fflush(out.get()) == 0;
    // Saved because the close that follows may overwrite errno; the message uses this value when
    // the write failed and the later one when only the close did.
    const int writeError = errno;
    // Released from the unique_ptr so that the file is closed once, with a result that can be
    // checked.
    const bool closed = std::fclose(out.release()) == 0;
    if (!written || !closed) {
        fmt::print(stderr, "driftgrid: cannot write the report to {}: {}\n", options.report,
                   std::strerror(written ? errno : writeError));
        return exit_code::FAILED;
    }
    fmt::print("Autopilot: {:.0f} s survived, {} kills, level {}; report in {}.\n",
               report.secondsSurvived, report.kills, report.level, options.report);
    return exit_code::OK;
}

}  // namespace dg
