/*
 * Reads the chests' numbers from an asset, turns them into a chest template, and puts the luck
 * wheel and the chest bonus system into a scene. ReadChestBalance checks the values, ChestPrefabs
 * keeps a copy and bakes another into its template, and BuildChests passes the same settings on to
 * BuildLuckWheelPanel. The panel builder creates the widgets and hands pointers to them to one
 * LuckWheel, which the buttons then call. Sibling order matters throughout the panel, because
 * objects created later are drawn over earlier ones.
 */
#include "content/chest_prefabs.h"

#include <fmt/format.h>

#include <string>

#include "content/layers.h"
#include "content/progression_prefabs.h"
#include "content/ui_palette.h"
#include "interface/global_ui.h"
#include "interface/luck_wheel.h"
#include "interface/luck_wheel_element.h"
#include "meta/currency_system.h"
#include "platform/assets/asset_ranges.h"
#include "platform/math/mathf.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/chest_bonus_system.h"
#include "progression/chest_object.h"
#include "ship/main_module.h"
#include "ship/upgrade_unit.h"

namespace dg {

// --- the file -----------------------------------------------------------------------------

namespace {

// Also keeps the arithmetic small: coins plus the largest randomDelta come to 2,000,000 at most,
// far inside int32_t.
constexpr int32_t MAX_COINS = 1000000;
constexpr float MAX_SPIN_SECONDS = 60.0f;  // a longer spin is a slip, not a design
constexpr float MAX_STEP_SECONDS = 10.0f;

}  // namespace

// Fields are read in order of dependence: coins before randomDelta and startTimer before endTimer,
// since the first of each pair bounds the second. healAmount sits at the root of the asset,
// outside both the "chest" and the "wheel" object.
ChestBalance ReadChestBalance(const AssetReader& root) {
    ChestBalance out;
    const AssetReader chest = root.ReadObject("chest");
    out.coins = ReadIntIn(chest, "coins", {0, MAX_COINS});
    // No chest may take coins away.
    const int32_t delta = chest.ReadInt("randomDelta");
    // With 50 coins a delta of 50 passes and 51 fails; with 0 coins only a delta of 0 is accepted.
    if (delta < 0 || delta > out.coins) {
        // The field is looked up again to get a reader on the field itself, so that the failure
        // names randomDelta and not the whole chest object.
        chest.ReadOptional("randomDelta")
            ->Fail(
                fmt::format("must be from 0 to the chest's coins ({}), got {}", out.coins, delta));
    }
    out.randomDelta = delta;
    // The third value of the range shuts out its lower end: a radius of 0 would leave a trigger
    // that can hardly be touched.
    out.radius = ReadFloatIn(chest, "radius", {0.0f, 100.0f, true});
    out.healAmount = ReadIntIn(root, "healAmount", {0, 100});
    const AssetReader wheel = root.ReadObject("wheel");
    out.startTimer = ReadFloatIn(wheel, "startTimer", {0.0f, MAX_SPIN_SECONDS, true});
    const float end = wheel.ReadFloat("endTimer");
    // Written as a negated "in range" test so that NaN, for which both comparisons are false, is
    // refused too. An endTimer equal to startTimer is accepted and gives spins of one fixed
    // length.
    if (!(end >= out.startTimer && end <= MAX_SPIN_SECONDS)) {
        wheel.ReadOptional("endTimer")
            ->Fail(fmt::format("must be from startTimer ({}) to {}, got {}",
                               ShortText(out.startTimer), ShortText(MAX_SPIN_SECONDS),
                               ShortText(end)));
    }
    out.endTimer = end;
    // Zero would step the highlight every frame for the whole spin.
    out.timerTransition = ReadFloatIn(wheel, "timerTransition", {0.0f, MAX_STEP_SECONDS, true});
    // Below zero the highlight would speed up instead of settling.
    out.deltaTimerTransition = ReadFloatIn(wheel, "deltaTimerTransition", {0.0f, MAX_STEP_SECONDS});
    return out;
}

// Passes the reader function on to LoadAsset, so a file goes through the same range checks; the
// caller has to look at the Result before using the balance.
Result<ChestBalance> LoadChestBalance(const std::filesystem::path& file) {
    return LoadAsset(file, ReadChestBalance);
}

// --- the chest ----------------------------------------------------------------------------

namespace {

constexpr Color WOOD{0.55f, 0.32f, 0.14f, 1.0f};
constexpr Color LID{0.66f, 0.4f, 0.18f, 1.0f};
constexpr Color BRASS{1.0f, 0.8f, 0.25f, 1.0f};

// Each call adds one more renderer to the same object, so a look is built up by repeated calls.
// The renderer is returned to let the caller set its glow.
MeshRenderer& Shape(GameObject& go, RenderShape shape, Color color, Vector3 scale,
                    Vector3 offset = {}, Quaternion rotation = Quaternion::Identity()) {
    return go.AddComponent<MeshRenderer>(shape, color, scale, offset, rotation);
}

// The arrow over a chest bobs up and down, like a pointer calling the player over.
class ChestGlint : public Component {
    DG_COMPONENT(ChestGlint)
public:
    static constexpr float HEIGHT = 3.2f;
    static constexpr float BOB = 0.35f;
    static constexpr float SPEED = 3.2f;  // radians per second

    // The arrow moves between 3.2 - 0.35 = 2.85 and 3.2 + 0.35 = 3.55 above the chest, one round
    // taking 2π / 3.2, about 1.96 seconds.
    void Update() override {
        phase_ += time().deltaTime * SPEED;
        // Wrapping keeps the phase small, so the float does not lose precision on a chest that
        // waits for long. A whole turn is taken off, which leaves the sine unchanged and the
        // motion without a jump.
        if (phase_ > Mathf::PI * 2.0f) phase_ -= Mathf::PI * 2.0f;
        transform().SetLocalPosition({0.0f, HEIGHT + BOB * Mathf::Sin(phase_), 0.0f});
    }

private:
    float phase_ = 0.0f;
};

}  // namespace

ChestPrefabs::ChestPrefabs(const ChestBalance& balance) : balance_(balance) {
    // The balance is captured by value: the template may be run long after the constructor's
    // argument is gone.
    chest_ = std::make_unique<Prefab>("Chest", [balance](Scene& scene) -> GameObject& {
        scene.BeginBuild();
        GameObject& go = scene.CreateObject("Chest");
        // The player's ShipCollectSystem sweeps with a mask of this layer alone, so a chest on
        // another layer would not be collected.
        go.SetLayer(GameLayers::COLLECTABLE);
        auto& trigger = go.AddComponent<SphereCollider>();
        trigger.isTrigger = true;
        trigger.radius = balance.radius;
        auto& chest = go.AddComponent<ChestObject>();
        chest.coinsForCollect = balance.coins;
        chest.randomDelta = balance.randomDelta;
        // A wooden box under a rounded lid, two brass bands and a lock: no bonus is square.
        // A little bigger than a module, so that it stands out among the free ones.
        Shape(go, RenderShape::Box, WOOD, {2.0f, 1.1f, 1.4f}, {0.0f, 0.55f, 0.0f});
        // Turned a quarter about z, the cylinder lies along the box: its length of 2.0 matches the
        // box's width and its 1.4 across matches the depth. Its axis is at the box's top edge, y =
        // 1.1, so the lower half is sunk in the wood and the upper half forms the lid.
        Shape(go, RenderShape::Cylinder, LID, {1.4f, 2.0f, 1.4f}, {0.0f, 1.1f, 0.0f},
              Quaternion::Euler(0.0f, 0.0f, 90.0f))
            .emissive = 0.1f;
        // The bands are 1.46 deep against the box's 1.4, so they stand out by 0.03 on each side
        // and their faces do not flicker against the wood.
        for (const float x : {-0.56f, 0.56f}) {
            Shape(go, RenderShape::Box, BRASS, {0.2f, 1.15f, 1.46f}, {x, 0.58f, 0.0f}).emissive =
                0.45f;
        }
        Shape(go, RenderShape::Box, BRASS, {0.38f, 0.42f, 0.14f}, {0.0f, 0.9f, -0.73f}).emissive =
            0.6f;
        auto& fx = go.AddComponent<ParticleEffect>();
        fx.kind = ParticleKind::Sparkle;
        fx.color = BRASS;
        fx.size = 3.4f;
        fx.duration = 1.2f;
        // The effect shares the chest's own object, so it loops and must not deactivate that
        // object: the chest would vanish with its sparkle.
        fx.loop = true;
        fx.deactivateWhenDone = false;

        // The arrow is a child of its own, so that bobbing moves neither the box nor the trigger.
        // It starts at HEIGHT, where a phase of 0 puts it, and so does not jump on the first
        // update.
        GameObject& glint = scene.CreateObject("Glint", &go.transform());
        glint.transform().SetLocalPosition({0.0f, ChestGlint::HEIGHT, 0.0f});
        // The half turn about x points the cone's tip down at the chest; the box above it is the
        // arrow's shaft.
        Shape(glint, RenderShape::Cone, BRASS, {0.8f, 0.9f, 0.8f}, {},
              Quaternion::Euler(180.0f, 0.0f, 0.0f))
            .emissive = 1.0f;
        Shape(glint, RenderShape::Box, BRASS, {0.32f, 0.6f, 0.32f}, {0.0f, 0.7f, 0.0f}).emissive =
            1.0f;
        glint.AddComponent<ChestGlint>();
        scene.EndBuild();
        return go;
    });
}

// --- the wheel panel ----------------------------------------------------------------------

namespace {

using ui_palette::ACCENT;
using ui_palette::CENTRE;
using ui_palette::GOLD;
using ui_palette::MUTED;
using ui_palette::QUIET;
// The wheel sits over a busy fight: a darker dimming and a nearly opaque board.
constexpr Color DIM{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color BACKING{0.04f, 0.06f, 0.09f, 0.92f};
constexpr Color SLOT{0.1f, 0.16f, 0.26f, 0.96f};
constexpr Color PICTURE = ACCENT;

constexpr int BOARD_CELLS = 5;  // the slots ring a 5 x 5 board: 16 cells
// Leaves a gap of 170 - 156 = 14 between neighbouring slots.
constexpr float CELL_PITCH = 170.0f;
constexpr float SLOT_SIZE = 156.0f;

GameObject& Placed(Scene& scene, const char* name, Transform& parent, Vector2 anchor,
                   Vector2 position, Vector2 size) {
    GameObject& go = scene.CreateObject(name, &parent);
    go.AddComponent<RectTransform>(anchor, position, size);
    return go;
}

Text& Label(Scene& scene, Transform& parent, const char* name, std::string text, Vector2 anchor,
            Vector2 position, Vector2 size, float fontSize, Color color,
            TextAlignment alignment = TextAlignment::MiddleCenter) {
    return Placed(scene, name, parent, anchor, position, size)
        .AddComponent<Text>(std::move(text), fontSize, color, alignment);
}

// The three buttons share one position and start inactive, so no more than one should be shown at
// a time; the wheel holds them in its `buttons`.
GameObject& WheelButton(Scene& scene, Transform& parent, const char* name, const char* label,
                        Color color, void (LuckWheel::*action)(), LuckWheel& wheel) {
    GameObject& go = Placed(scene, name, parent, {0.5f, 0.0f}, {0.0f, 330.0f}, {640.0f, 170.0f});
    go.AddComponent<Image>(color);
    // The handler keeps a Ref, not a bare pointer, and checks it on each click: a click after the
    // wheel has gone does nothing.
    go.AddComponent<Button>().onClick.Add([ref = Ref<LuckWheel>(wheel), action] {
        if (LuckWheel* w = ref.get()) (w->*action)();
    });
    scene.CreateObject("Label", &go.transform()).AddComponent<Text>(label, 72.0f, Color::White());
    go.SetActive(false);
    return go;
}

// Names the won kind under the result picture: the wheel itself knows only slots and
// pictures. On the result's object, so it runs while the result shows.
class LuckWheelPrize : public Component {
    DG_COMPONENT(LuckWheelPrize)
public:
    Ref<LuckWheel> wheel;
    Ref<Text> label;
    // Not owned: the cards have to outlive the panel. Null is allowed and leaves the plain "+1
    // LEVEL".
    const UpgradeCards* cards = nullptr;

    // Runs after the Update calls of the same frame, so the label follows whatever data the wheel
    // has settled on by then.
    void LateUpdate() override {
        const LuckWheel* w = wheel.get();
        Text* text = label.get();
        if (!w || !text) return;
        // The cast gives null both for missing data and for data that is no UpgradeUnit, so one
        // test below covers both.
        const auto* unit = dynamic_cast<const UpgradeUnit*>(w->CurrentData());
        if (!unit || !cards) {
            text->text = "+1 LEVEL";
            return;
        }
        text->text = std::string(cards->TitleOf(unit->UpgradeType())) + " +1 LEVEL";
    }
};

// The board's cell of slot `index`, clockwise from the top-left corner: (column, row from top).
Vector2 Cell(int index) {
    // With last = 4, indices 0-4 run along the top, 5-8 down the right, 9-12 back along the bottom
    // and 13-15 up the left. For example 6 gives (4, 2), 9 gives (3, 4) and 15 gives (0, 1). The
    // index has to stay below 16, which would fall on slot 0's corner again.
    const int last = BOARD_CELLS - 1;
    if (index <= last) return {static_cast<float>(index), 0.0f};
    if (index <= 2 * last) return {static_cast<float>(last), static_cast<float>(index - last)};
    if (index <= 3 * last) return {static_cast<float>(3 * last - index), static_cast<float>(last)};
    return {0.0f, static_cast<float>(4 * last - index)};
}

}  // namespace

LuckWheel& BuildLuckWheelPanel(Scene& scene, GlobalUI& ui, const ChestBalance& balance,
                               const UpgradeCards* cards) {
    scene.BeginBuild();
    Transform& root = ui.transform();
    GameObject& panel = scene.CreateObject("LuckWheel", &root);
    panel.SetActive(false);
    // Inside this statement `cards` is the upgrade panel and hides the parameter of that name. If
    // that panel is absent or has another parent, the wheel stays where it was created, last under
    // the root.
    if (GameObject* cards = ui.upgradePanel.get(); cards && cards->transform().Parent() == &root)
        panel.transform().SetSiblingIndex(cards->transform().GetSiblingIndex() + 1);
    Transform& p = panel.transform();
    scene.CreateObject("Dim", &p).AddComponent<Image>(DIM).cornerRadius = 0.0f;
    // Created before the board and the buttons, so these lie above it and still get their touches.
    GameObject& blocker = scene.CreateObject("Blocker", &p);
    blocker.AddComponent<Image>(Color::Clear()).cornerRadius = 0.0f;
    blocker.AddComponent<Button>();  // the sea under the wheel takes no touches

    auto& wheel = panel.AddComponent<LuckWheel>();
    wheel.startTimer = balance.startTimer;
    wheel.endTimer = balance.endTimer;
    wheel.timerTransition = balance.timerTransition;
    wheel.deltaTimerTransition = balance.deltaTimerTransition;

    // Under the HUD's coins, which stay in sight: the chest has just paid into them.
    Label(scene, p, "Title", "LUCKY CHEST!", {0.5f, 1.0f}, {0.0f, -440.0f}, {1000.0f, 120.0f},
          96.0f, GOLD);
    Label(scene, p, "Hint", "Spin for a free level", {0.5f, 1.0f}, {0.0f, -520.0f},
          {1000.0f, 60.0f}, 46.0f, MUTED);

    const float side = CELL_PITCH * BOARD_CELLS + 16.0f;
    GameObject& board = Placed(scene, "Board", p, CENTRE, {0.0f, -30.0f}, {side, side});
    board.AddComponent<Image>(BACKING).cornerRadius = 36.0f;
    Transform& b = board.transform();
    // Distance from the board's middle to the centre of an outer slot: 170 * 4 * 0.5 = 340. Slot 0
    // lands at (-340, 340) and slot 6 at (340, 0); y is subtracted because rows count downwards
    // while y grows upwards.
    const float half = CELL_PITCH * (BOARD_CELLS - 1) * 0.5f;
    for (int i = 0; i < LuckWheel::MAX_ELEMENTS; ++i) {
        const Vector2 cell = Cell(i);
        const std::string name = "Slot" + std::to_string(i);
        GameObject& slot = Placed(scene, name.c_str(), b, CENTRE,
                                  {-half + cell.x * CELL_PITCH, half - cell.y * CELL_PITCH},
                                  {SLOT_SIZE, SLOT_SIZE});
        slot.AddComponent<Image>(SLOT).cornerRadius = 22.0f;
        auto& element = slot.AddComponent<LuckWheelElement>();
        Image& picture = Placed(scene, "Picture", slot.transform(), CENTRE, {}, {126.0f, 126.0f})
                             .AddComponent<Image>(PICTURE);
        picture.cornerRadius = 18.0f;
        element.picture = &picture;
        // Filled in the order of Cell, so neighbours in this list are neighbours on the board.
        wheel.elements.emplace_back(&element);
    }
    // Created after the slots to be drawn over them; at 182 across it frames a slot of 156 with 13
    // to spare on each side.
    GameObject& highlight =
        Placed(scene, "Highlight", b, CENTRE, {}, {SLOT_SIZE + 26.0f, SLOT_SIZE + 26.0f});
    highlight.AddComponent<Image>(GOLD, "frame").cornerRadius = 30.0f;
    highlight.SetActive(false);
    wheel.currentElementRect = highlight.GetComponent<RectTransform>();

    // The middle of the board: the prize (a question mark until the spin ends), then the coins.
    Label(scene, b, "Question", "?", CENTRE, {0.0f, 95.0f}, {220.0f, 220.0f}, 200.0f,
          Color{0.72f, 0.78f, 0.86f, 0.5f});
    // Same place and size as the question mark but created later, so it covers the mark once it is
    // shown.
    GameObject& rolled = Placed(scene, "Rolled", b, CENTRE, {0.0f, 95.0f}, {220.0f, 220.0f});
    Image& rolledImage = rolled.AddComponent<Image>(PICTURE);
    rolledImage.cornerRadius = 30.0f;
    auto& prize = rolled.AddComponent<LuckWheelPrize>();
    prize.wheel = &wheel;
    prize.cards = cards;
    prize.label = &Label(scene, rolled.transform(), "Won", "+1 LEVEL", {0.5f, 0.0f}, {0.0f, -60.0f},
                         {480.0f, 100.0f}, 42.0f, GOLD);
    prize.label->wordWrap = true;
    rolled.SetActive(false);
    wheel.rolledImage = &rolledImage;
    Placed(scene, "CoinIcon", b, CENTRE, {-95.0f, -205.0f}, {72.0f, 72.0f})
        .AddComponent<Image>(GOLD, "coin");
    // Aligned left so that the number stays beside the coin icon however many digits it has.
    wheel.coinsText = &Label(scene, b, "Coins", "0", CENTRE, {45.0f, -205.0f}, {200.0f, 90.0f},
                             64.0f, Color::White(), TextAlignment::MiddleLeft);

    wheel.buttons[LuckWheel::SPIN_BUTTON] =
        &WheelButton(scene, p, "SpinButton", "SPIN", ACCENT, &LuckWheel::Spin, wheel);
    wheel.buttons[LuckWheel::SKIP_BUTTON] =
        &WheelButton(scene, p, "SkipButton", "SKIP", QUIET, &LuckWheel::Skip, wheel);
    wheel.buttons[LuckWheel::COMPLETE_BUTTON] =
        &WheelButton(scene, p, "ClaimButton", "CLAIM", ACCENT, &LuckWheel::Complete, wheel);
    // Published once the panel is complete, with its slots, texts and buttons in place.
    ui.luckWheel = &wheel;
    scene.EndBuild();
    return wheel;
}

// Returns null without a player, before BeginBuild, so that no build is left open. Without prefabs
// the system keeps its own healthAmount, and no wheel is built.
ChestBonusSystem* BuildChests(Scene& scene, const ChestSetup& setup) {
    MainModule* main = setup.player;
    if (!main) return nullptr;
    scene.BeginBuild();
    GameObject& core = main->gameObject();
    // An existing system on the core is reused and given the new settings, so a repeated call does
    // not add a second one.
    ChestBonusSystem* chests = core.GetComponent<ChestBonusSystem>();
    if (!chests) chests = &core.AddComponent<ChestBonusSystem>();
    chests->upgradeKit = setup.kit;
    chests->currencySystem = setup.currency;
    if (setup.prefabs) chests->healthAmount = setup.prefabs->Settings().healAmount;
    if (setup.ui && setup.prefabs)
        BuildLuckWheelPanel(scene, *setup.ui, setup.prefabs->Settings(), setup.cards);
    scene.EndBuild();
    return chests;
}

}  // namespace dg
