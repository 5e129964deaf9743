#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/balance.h"
#include "platform/assets/asset_reader.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/prefab.h"
#include "progression/upgrade_kit.h"

namespace dg {

class BaseModule;
class BonusGenerator;
class Camera;
class CurrencySystem;
class GlobalUI;
class MainModule;
class ModulePrefabs;
class Scene;
class Text;
class UpgradeCardUI;
class UpgradeSystem;
class WeaponPrefabs;

// The upgrade kit as the game ships it, plus what each card shows as its title. A card's
// `Name` has to be the kind identifier ("ForwardTurret"), which is no name for a player, so
// the kit file gives every card a "title" ("Turret") as well.
struct UpgradeCards {
    UpgradeKit kit;
    std::map<std::string, std::string, std::less<>> titles;  // by kind identifier

    // The card's title; its identifier when it has none.
    std::string_view TitleOf(std::string_view name) const;
};

// The kit file (see ReadUpgradeKit) where every card may also carry "title".
UpgradeCards ReadUpgradeCards(const AssetReader& root, const TemplateLookup& findTemplate);
Result<UpgradeCards> LoadUpgradeCards(const std::filesystem::path& file,
                                      const TemplateLookup& findTemplate);

// The templates of the run's progression: the module a card places (by kind identifier, over
// the gun and passive module templates), the placement grid point and the level-up marker
// (tap targets on the grid-point layer), the effect over an upgraded unit and the four
// bonuses. Its module templates build those of `weapons` and `modules`, which must outlive it.
// The bonuses' effects, the bonus generator's and the heal card's settings come from `balance`.
class ProgressionPrefabs {
public:
    static constexpr float CELL = 2.0f;           // the craft grid's spacing
    static constexpr float MARKER_HEIGHT = 1.9f;  // the level-up marker above the plate
    static constexpr int BONUS_KINDS = 4;

    ProgressionPrefabs(const Balance& balance, const WeaponPrefabs& weapons,
                       const ModulePrefabs& modules);
    ProgressionPrefabs(const ProgressionPrefabs&) = delete;
    ProgressionPrefabs& operator=(const ProgressionPrefabs&) = delete;

    // The module a card places, by kind identifier (the five guns, the five passive kinds):
    // the kind's template, its copy lying free on the layer of modules of no craft. Null
    // when there is none.
    const Prefab* FindModule(std::string_view kind) const;
    TemplateLookup ModuleLookup() const;

    const Prefab& UpgradeEffectTemplate() const { return *effect_; }
    const Prefab& BombBonusTemplate() const { return *bonuses_[0]; }
    const Prefab& HealBonusTemplate() const { return *bonuses_[1]; }
    const Prefab& MagnetBonusTemplate() const { return *bonuses_[2]; }
    const Prefab& MoneyBonusTemplate() const { return *bonuses_[3]; }
    std::vector<const Prefab*> Bonuses() const;
    // Where and how often the bonus generator lays them, and what the heal card restores.
    const BonusBalance& BonusSettings() const { return bonusSettings_; }
    const UpgradeBalance& UpgradeSettings() const { return upgradeSettings_; }

    // Gives a module what the upgrade choice needs where its template did not: a grid point
    // on each of its four neighbouring cells (inactive), a level-up marker with its tap
    // target and level label for its unit, and a look per level. The core's grid points go
    // on its body, with the craft's modules. Safe to call again: what is there is kept.
    void FitModule(Scene& scene, BaseModule& module) const;

private:
    std::vector<std::unique_ptr<Prefab>> placed_;  // by kind identifier
    std::unique_ptr<Prefab> gridPoint_, marker_, effect_;
    std::vector<std::unique_ptr<Prefab>> bonuses_;
    BonusBalance bonusSettings_;
    UpgradeBalance upgradeSettings_;
};

// Fits every module that joins the craft (ProgressionPrefabs::FitModule) before the upgrade
// system lists its grid points, so modules from any template, drifting ones picked up during
// the run included, can be placed next to and raised by a tap. Sits on the main module's
// object, added before the UpgradeSystem.
class UpgradePointFitter : public Component {
    DG_COMPONENT(UpgradePointFitter)
public:
    const ProgressionPrefabs* prefabs = nullptr;

    void Awake() override;
};

// Shows a card's title on its name label: the card itself writes the identifier, so this
// runs after it, every late update while the card is shown.
class UpgradeCardTitle : public Component {
    DG_COMPONENT(UpgradeCardTitle)
public:
    Ref<UpgradeCardUI> card;
    Ref<Text> label;
    const UpgradeCards* cards = nullptr;

    void LateUpdate() override;
};

// Makes the card slots of the upgrade panel work: on each slot under
// `ui.UpgradePanel/Cards` ("Card0"...) an UpgradeCardUI wired to its children "Picture",
// "Name", "Description" and "UpgradeTag" and to the slot's button, listed in
// `ui.UpgradePanels`. When the interface has no card panel, a plain one with three slots is
// built under the scene's canvas. Slots that already carry a card are left as they are.
std::vector<UpgradeCardUI*> AddUpgradeCards(Scene& scene, GlobalUI& ui,
                                            const UpgradeCards* cards = nullptr);

struct ProgressionSetup {
    MainModule* player = nullptr;  // the player's core
    const UpgradeCards* cards = nullptr;
    const ProgressionPrefabs* prefabs = nullptr;
    Camera* camera = nullptr;            // taps are cast through it; null: the scene's camera
    CurrencySystem* currency = nullptr;  // null: the scene's
    GlobalUI* ui = nullptr;              // null: the scene's
};

struct Progression {
    UpgradeSystem* upgrades = nullptr;
    BonusGenerator* bonuses = nullptr;  // started by the stage flow when the run begins
};

// Adds the run's progression to a built game scene: on the player's core the craft-wide
// stat systems, collection, experience and bonuses (each only when the craft has none yet),
// the point fitter and the upgrade system wired to the kit, the camera, the occupancy mask,
// the effect and the heal card's amount; the bonus generator as an object of its own, set
// from the prefabs' bonus settings (without prefabs it lays nothing); the card slots of the
// interface. Call before the scene starts (inside the assembly's held-back build is fine),
// after the craft, the camera rig, the interface and the currency exist: the upgrade system
// learns the craft's units from the core's connections, its start modules' among them.
Progression BuildProgression(Scene& scene, const ProgressionSetup& setup);

}  // namespace dg
