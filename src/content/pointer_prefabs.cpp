/*
 * Builds the arrows at the screen's edge and the plates that float over opponents and bosses.
 * PointerPrefabs owns the two arrow templates, AddPointerSystem hands their addresses to a
 * PointerSystem on its own canvas, and MarkCraft and MarkBoss give a body its Pointer and its
 * plate. The system keeps plain pointers to the templates, so the PointerPrefabs must outlive it.
 */
#include "content/pointer_prefabs.h"

#include "interface/nick_panel_ui.h"
#include "interface/pointer.h"
#include "interface/pointer_system.h"
#include "interface/pointer_ui.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/prefab.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ship/main_module.h"

namespace dg {

namespace {

// The opponents' bridge colour, so an arrow reads as "that craft".
constexpr Color OPPONENT_RED{0.86f, 0.3f, 0.28f, 1.0f};
constexpr Color BOSS_RED{0.55f, 0.05f, 0.12f, 1.0f};
constexpr Color RIM{0.06f, 0.07f, 0.1f, 0.85f};
constexpr Color PLATE{0.05f, 0.07f, 0.12f, 0.72f};

// The child is anchored to the middle of its parent with no offset, so the parts of an arrow share
// one centre.
GameObject& Box(Scene& scene, const char* name, Transform& parent, Vector2 size) {
    GameObject& go = scene.CreateObject(name, &parent);
    go.AddComponent<RectTransform>(Vector2{0.5f, 0.5f}, Vector2{}, size);
    return go;
}

// A badge of `diameter` canvas pixels in `color` with a dark rim, and the head beside it.
GameObject& BuildArrow(Scene& scene, const char* name, float diameter, Color color,
                       const char* label, float fontSize) {
    GameObject& root = scene.CreateObject(name);
    auto& rect = root.AddComponent<RectTransform>();
    rect.sizeDelta = {diameter, diameter};
    rect.screenSpacePosition = true;
    auto& ui = root.AddComponent<PointerUI>();
    // The parts scale with the badge: at a diameter of 96 the head is about 59.5 by 48, its radius
    // of travel is about 63.4, and the rim is about 107.5 wide, which leaves 5.8 of it showing
    // around the badge.
    GameObject& head = Box(scene, "Arrow", root.transform(), {diameter * 0.62f, diameter * 0.5f});
    head.AddComponent<Image>(color, "arrow");
    ui.arrow = &head.transform();
    ui.arrowRadius = diameter * 0.66f;
    // Wider than the badge, so it has to come before it among the children or it would cover it.
    Box(scene, "Rim", root.transform(), {diameter * 1.12f, diameter * 1.12f})
        .AddComponent<Image>(RIM, "circle");
    GameObject& badge = Box(scene, "Main", root.transform(), {diameter, diameter});
    ui.main = Ref<Image>(&badge.AddComponent<Image>(color, "circle"));
    Text& text = Box(scene, "Count", badge.transform(), {diameter, diameter})
                     .AddComponent<Text>(label, fontSize, Color::White());
    // An empty label marks a text that changes while the game runs, and only that one is handed to
    // PointerUI. A fixed label such as the boss's stays unlinked, so it is not overwritten through
    // distanceText.
    if (label[0] == '\0') ui.distanceText = Ref<Text>(&text);
    return root;
}

// A plate floating `height` over its craft.
NickPanelUI& AddPlate(Scene& scene, GameObject& craft, float height, Color textColor) {
    GameObject& plate = scene.CreateObject("NickPanel", &craft.transform());
    plate.transform().SetLocalPosition({0.0f, height, 0.0f});
    auto& nick = plate.AddComponent<NickPanelUI>();
    Text& text = plate.AddComponent<Text>("", 40.0f, textColor);
    text.backing = PLATE;
    nick.nickText = Ref<Text>(&text);
    return nick;
}

}  // namespace

PointerPrefabs::PointerPrefabs()
    : arrow_(std::make_unique<Prefab>("PointerArrow",
                                      [](Scene& scene) -> GameObject& {
                                          return BuildArrow(scene, "PointerArrow", 96.0f,
                                                            OPPONENT_RED, "", 50.0f);
                                      })),
      bossArrow_(std::make_unique<Prefab>("BossPointerArrow", [](Scene& scene) -> GameObject& {
          return BuildArrow(scene, "BossPointerArrow", 128.0f, BOSS_RED, NickPanelUI::BOSS_TEXT,
                            38.0f);
      })) {}

// Defined here because the header only forward-declares Prefab, and unique_ptr needs the complete
// type to delete it.
PointerPrefabs::~PointerPrefabs() = default;

PointerSystem& AddPointerSystem(Scene& scene, const PointerPrefabs& prefabs, Transform& player,
                                Camera& camera) {
    GameObject& go = scene.CreateObject("Pointers");
    // Kept inactive while the fields are filled, so the system does not wake before it has its
    // templates, player and camera.
    go.SetActive(false);
    go.AddComponent<Canvas>().sortOrder = -1;
    auto& system = go.AddComponent<PointerSystem>();
    system.pointerUITemplate = &prefabs.Arrow();
    system.bossPointerTemplate = &prefabs.BossArrow();
    system.arrowsParent = &go.transform();
    system.player = &player;
    system.cam = &camera;
    go.SetActive(true);
    return system;
}

void MarkCraft(Scene& scene, MainModule& craft, const std::vector<std::string>& names) {
    craft.gameObject().AddComponent<Pointer>();
    AddPlate(scene, craft.gameObject(), 2.6f, Color::White()).names = names;
}

void MarkBoss(Scene& scene, GameObject& boss, float height) {
    // The arrow and the plate each have their own isBoss flag, and both must be set for the two to
    // agree.
    boss.AddComponent<Pointer>().isBoss = true;
    AddPlate(scene, boss, height, Color{1.0f, 0.55f, 0.45f, 1.0f}).isBoss = true;
}

}  // namespace dg
