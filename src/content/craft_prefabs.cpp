#include "content/craft_prefabs.h"

#include "content/layers.h"
#include "content/module_prefabs.h"
#include "meta/damage_multiplier.h"
#include "meta/health_multiplier.h"
#include "meta/income_multiplier.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_settings.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "progression/experience_system.h"
#include "progression/ship_collect_system.h"
#include "services/camera_target.h"
#include "ship/bot_controller.h"
#include "ship/hit_feedback.h"
#include "ship/main_module.h"
#include "ship/module_border_system.h"
#include "ship/module_builder.h"
#include "ship/module_data.h"
#include "ship/player_controller.h"
#include "ship/saved_main_module.h"
#include "ship/ship_identity_system.h"
#include "ship/ship_vibration.h"
#include "stats/ship_damage_system.h"
#include "stats/ship_health_system.h"
#include "stats/thruster_system.h"
#include "weapons/airport_system.h"
#include "weapons/guard_round_system.h"
#include "weapons/guard_system.h"

namespace dg {

namespace {

// Lets a free module go adrift once its own start-up is done: it gets its rigid body and a
// small random push, like a module that has just come off a craft.
class StartAdrift : public Component {
    DG_COMPONENT(StartAdrift)
public:
    void Start() override {
        if (BaseModule* module = GetComponent<BaseModule>();
            module && module->State() == BaseModule::ModuleState::Free) {
            module->ChangeFreeState();
        }
        scene().Destroy(this);
    }
};

// The core and its pre-placed modules; the core adopts them when the scene starts.
MainModule& BuildCore(Scene& scene, Vector3 position, const std::vector<PlacedModule>& modules,
                      bool player, CombatTeam team) {
    scene.BeginBuild();
    MainModule& main = ModuleBuilder::BuildCraft(scene, player ? "Player" : "Bot", position);
    main.health = 150;  // until it starts and takes its stock health, as every module does
    GameObject& root = main.gameObject();
    ModulePrefabs::AddMainModuleLook(root.transform().Find("Body")->gameObject(), player);
    ModulePrefabs::AddFeedback(scene, root);
    root.AddComponent<ModuleBorderSystem>().mask =
        LayerMask::MaskOf(team == CombatTeam::TeamA ? GameLayers::TEAM_A : GameLayers::TEAM_B);

    auto& identity = root.AddComponent<ShipIdentitySystem>();
    identity.combatTeam = team;
    identity.teamNoneLayer = GameLayers::TEAM_NONE;
    identity.teamALayer = GameLayers::TEAM_A;
    identity.teamBLayer = GameLayers::TEAM_B;
    // The player's guns look for their targets on the enemy layers of its identity: the
    // opponents' modules (team B) and the mobs. Opponents' crafts carry no guns.
    if (player) identity.extraEnemyMask = LayerMask::MaskOf(GameLayers::MOBS);

    if (!modules.empty()) {
        root.AddComponent<SavedMainModule>();
        Transform* body = root.transform().Find("Body");
        for (const PlacedModule& placed : modules) {
            if (!placed.templ) continue;
            GameObject& go = scene.Instantiate(*placed.templ, body);
            go.transform().SetLocalPosition(
                {2.0f * static_cast<float>(placed.x), 0.0f, 2.0f * static_cast<float>(placed.z)});
            ModuleData& data = go.AddComponent<ModuleData>();
            data.x = 2 * placed.x;
            data.z = 2 * placed.z;
            data.sides = {{0, 0, 2}, {2, 0, 0}, {0, 0, -2}, {-2, 0, 0}, {0, 1, 0}};
            // Adoption does not switch the trigger on the way a glide-in does; without it an
            // adopted module would neither pick up free modules nor be touched by mobs.
            if (auto* trigger = go.GetComponent<BoxCollider>()) trigger->SetEnabled(true);
        }
    }
    scene.EndBuild();
    return main;
}

}  // namespace

PlayerCraft BuildPlayerCraft(Scene& scene, const Balance& balance, Vector3 position,
                             const std::vector<PlacedModule>& modules) {
    scene.BeginBuild();
    MainModule& main = BuildCore(scene, position, modules, true, CombatTeam::TeamA);
    GameObject& root = main.gameObject();
    root.AddComponent<DamageMultiplier>();
    root.AddComponent<HealthMultiplier>();
    root.AddComponent<IncomeMultiplier>();
    auto& controller = root.AddComponent<PlayerController>();
    root.AddComponent<HitFeedback>();
    controller.forceMoving = balance.craft.playerSpeed;
    root.AddComponent<ShipDamageSystem>();
    root.AddComponent<ShipHealthSystem>();
    root.AddComponent<ThrusterSystem>();
    auto& collect = root.AddComponent<ShipCollectSystem>();
    collect.mask = 1 << GameLayers::COLLECTABLE;
    collect.stockRange = balance.collection.range;
    root.AddComponent<ExperienceSystem>();
    root.AddComponent<ShipVibration>();
    // The weapons that travel round the craft.
    if (balance.craft.guardMotion == GuardMotion::ROUND) {
        root.AddComponent<GuardRoundSystem>();
    } else {
        root.AddComponent<GuardSystem>();
    }
    root.AddComponent<AirportSystem>();

    // The camera's target sits at the middle of the grid; its follow point leans with the stick.
    GameObject& targetObject = scene.CreateObject("CameraTarget", &root.transform());
    GameObject& follow = scene.CreateObject("FollowPoint", &targetObject.transform());
    auto& target = targetObject.AddComponent<CameraTarget>();
    target.followPoint = &follow.transform();
    controller.cameraTarget = &target;
    scene.EndBuild();
    return {&main, &target, &follow.transform()};
}

MainModule& BuildBotCraft(Scene& scene, Vector3 position,
                          const std::vector<PlacedModule>& modules) {
    scene.BeginBuild();
    MainModule& main = BuildCore(scene, position, modules, false, CombatTeam::TeamB);
    main.gameObject().AddComponent<BotController>();
    scene.EndBuild();
    return main;
}

void PlaceFreeModule(Scene& scene, const Prefab& templ, Vector3 position, float yaw) {
    scene.BeginBuild();
    GameObject& go = scene.Instantiate(templ, position, Quaternion::Euler(0, yaw, 0));
    go.SetLayer(GameLayers::TEAM_NONE);
    go.AddComponent<StartAdrift>();
    scene.EndBuild();
}

}  // namespace dg
