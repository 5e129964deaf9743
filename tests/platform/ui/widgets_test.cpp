#include <gtest/gtest.h>

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_pointer.h"

namespace dg {
namespace {

struct UiWidgetsTest : ::testing::Test {
    UiWidgetsTest() {
        engine.RegisterScene("Ui", nullptr);
        engine.LoadScene(0);
        canvas = &scene().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    Scene& scene() { return *engine.ActiveScene(); }

    // A 400 x 200 button centred at a canvas point, counting its clicks.
    Button& MakeButton(const char* name, Vector2 centre, int* clicks, Transform* parent = nullptr) {
        GameObject& go = scene().CreateObject(name, parent ? parent : &canvas->transform());
        go.AddComponent<RectTransform>(Vector2{0, 0}, centre, Vector2{400, 200});
        go.AddComponent<Image>(Color::White());
        auto& button = go.AddComponent<Button>();
        button.onClick.Add([clicks] { ++*clicks; });
        return button;
    }

    Engine engine;
    GameObject* canvas = nullptr;
    UiScreen screen;  // 1080 x 1920, the canvas fills it
    UiPointer pointer;
};

TEST_F(UiWidgetsTest, AClickIsAPressAndAReleaseOnTheSameButton) {
    int start = 0, shop = 0;
    Button& startButton = MakeButton("Start", {540, 400}, &start);
    MakeButton("Shop", {540, 800}, &shop);

    EXPECT_TRUE(pointer.Press(scene(), {560, 410}, screen));
    EXPECT_EQ(pointer.Pressed(), &startButton);
    EXPECT_EQ(start, 0);                                        // nothing on the press
    EXPECT_TRUE(pointer.Release(scene(), {700, 450}, screen));  // moved, still on it
    EXPECT_EQ(start, 1);

    // Pressed on one, released on the other: neither.
    pointer.Press(scene(), {540, 400}, screen);
    pointer.Move(scene(), {540, 800}, screen);
    pointer.Release(scene(), {540, 800}, screen);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(shop, 0);

    // Outside every widget the pointer is the game's.
    EXPECT_FALSE(pointer.Press(scene(), {100, 1500}, screen));
    EXPECT_FALSE(pointer.Release(scene(), {100, 1500}, screen));

    // Not interactable: takes the press (the joystick stays off) but does not click.
    startButton.interactable = false;
    EXPECT_TRUE(pointer.Press(scene(), {540, 400}, screen));
    pointer.Release(scene(), {540, 400}, screen);
    EXPECT_EQ(start, 1);
    startButton.interactable = true;

    // On an inactive panel: neither drawn nor clicked.
    startButton.gameObject().SetActive(false);
    EXPECT_FALSE(pointer.Press(scene(), {540, 400}, screen));
    pointer.Release(scene(), {540, 400}, screen);
    EXPECT_EQ(start, 1);
}

TEST_F(UiWidgetsTest, TheTopMostWidgetTakesThePress) {
    int below = 0, above = 0;
    MakeButton("Below", {540, 960}, &below);
    Button& top = MakeButton("Above", {640, 960}, &above);  // later sibling: drawn on top
    pointer.Press(scene(), {600, 960}, screen);
    pointer.Release(scene(), {600, 960}, screen);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    top.transform().SetAsFirstSibling();  // now behind
    pointer.Press(scene(), {600, 960}, screen);
    pointer.Release(scene(), {600, 960}, screen);
    EXPECT_EQ(below, 1);

    // A canvas with a higher sort order draws (and takes presses) on top.
    GameObject& popup = scene().CreateObject("Popup");
    popup.AddComponent<Canvas>().sortOrder = 5;
    int popupClicks = 0;
    MakeButton("Ok", {540, 960}, &popupClicks, &popup.transform());
    canvas->transform().SetAsLastSibling();
    pointer.Press(scene(), {600, 960}, screen);
    pointer.Release(scene(), {600, 960}, screen);
    EXPECT_EQ(popupClicks, 1);
}

TEST_F(UiWidgetsTest, RectanglesFollowAnchorsPivotsAndTheScreen) {
    GameObject& bar = scene().CreateObject("Bar", &canvas->transform());
    auto& rt = bar.AddComponent<RectTransform>();
    // Across the top, 40 px in from both sides, 120 tall.
    rt.anchorMin = {0, 1};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 1};
    rt.sizeDelta = {-80, 120};
    rt.anchoredPosition = {0, -20};
    Rect r = rt.CanvasRect();
    EXPECT_FLOAT_EQ(r.x, 40);
    EXPECT_FLOAT_EQ(r.width, 1000);
    EXPECT_FLOAT_EQ(r.YMax(), 1900);
    EXPECT_FLOAT_EQ(r.height, 120);

    // A child at the bar's left, and its local position put at the bar's pivot.
    GameObject& icon = scene().CreateObject("Icon", &bar.transform());
    auto& irt = icon.AddComponent<RectTransform>(Vector2{0, 0.5f}, Vector2{60, 0}, Vector2{80, 80});
    Rect ir = irt.CanvasRect();
    EXPECT_FLOAT_EQ(ir.Center().x, 100);
    EXPECT_FLOAT_EQ(ir.Center().y, 1840);
    irt.SetLocalPosition({0, 0});
    EXPECT_FLOAT_EQ(irt.CanvasRect().Center().x, 540);
    EXPECT_FLOAT_EQ(irt.CanvasRect().YMax(), 1900 + 40);

    // Overlay mode: the world position is a screen point; on a wider screen the canvas is
    // centred, so the same screen point is further left on the canvas.
    GameObject& arrow = scene().CreateObject("Arrow", &canvas->transform());
    auto& art = arrow.AddComponent<RectTransform>(Vector2{0.5f, 0.5f}, Vector2{}, Vector2{50, 50});
    art.screenSpacePosition = true;
    arrow.transform().SetPosition({900, 300, 0});
    EXPECT_FLOAT_EQ(art.CanvasRect().Center().x, 900);
    const UiScreen wide = UiScreen::Centered({1920, 1920});
    EXPECT_FLOAT_EQ(art.CanvasRect(wide).Center().x, 900 - 420);

    UiLayout layout;
    layout.Build(scene(), screen);
    ASSERT_EQ(layout.Nodes().size(), 4u);  // canvas, bar, icon, arrow in hierarchy order
    EXPECT_EQ(layout.Nodes()[2].object, &icon);
    EXPECT_TRUE(IsUnderCanvas(icon));
}

// On a screen of another shape the canvas root spans the whole screen: a corner widget sits
// at the screen's corner, a centred one stays centred over the canvas, and a child that
// takes its parent's box (a dim) covers every pixel, in a landscape and in a tall window.
TEST_F(UiWidgetsTest, TheRootSpansTheWholeScreenWhateverItsShape) {
    GameObject& corner = scene().CreateObject("Corner", &canvas->transform());
    corner.AddComponent<RectTransform>(Vector2{1, 1}, Vector2{-25, -25}, Vector2{300, 100},
                                       Vector2{1, 1});
    GameObject& middle = scene().CreateObject("Middle", &canvas->transform());
    middle.AddComponent<RectTransform>(Vector2{0.5f, 0.5f}, Vector2{}, Vector2{800, 600});
    GameObject& dim = scene().CreateObject("Dim", &canvas->transform());
    for (const Vector2 size : {Vector2{3413.3f, 1920}, Vector2{1080, 2600}, Vector2{1080, 1920}}) {
        const UiScreen screen = UiScreen::Centered(size);
        UiLayout layout;
        layout.Build(scene(), screen);
        const auto box = [&](const GameObject& o) {
            for (const UiNode& n : layout.Nodes())
                if (n.object == &o) return n.rect;
            ADD_FAILURE() << o.Name();
            return Rect{};
        };
        // Back in screen pixels (origin bottom-left).
        const auto onScreen = [&](Rect r) {
            const Vector2 at = screen.CanvasToScreen({r.x, r.y});
            return Rect{at.x, at.y, r.width, r.height};
        };
        const Rect c = onScreen(box(corner));
        EXPECT_FLOAT_EQ(c.XMax(), size.x - 25) << size.x;
        EXPECT_FLOAT_EQ(c.YMax(), size.y - 25) << size.x;
        EXPECT_FLOAT_EQ(box(middle).Center().x, 540) << size.x;
        EXPECT_FLOAT_EQ(box(middle).Center().y, 960) << size.x;
        const Rect d = onScreen(box(dim));
        EXPECT_FLOAT_EQ(d.x, 0) << size.x;
        EXPECT_FLOAT_EQ(d.y, 0) << size.x;
        EXPECT_FLOAT_EQ(d.width, size.x);
        EXPECT_FLOAT_EQ(d.height, size.y);
        // A widget's own rectangle agrees with the layout's.
        EXPECT_FLOAT_EQ(corner.GetComponent<RectTransform>()->CanvasRect(screen).XMax(),
                        box(corner).XMax());
    }
}

TEST(SliderTest, TheValueIsClampedWhenSetSoTheMaximumGoesFirst) {
    Engine engine;
    engine.RegisterScene("S", nullptr);
    engine.LoadScene(0);
    auto& slider = engine.ActiveScene()->CreateObject("Boss health").AddComponent<Slider>();
    int changes = 0;
    slider.onValueChanged.Add([&](float) { ++changes; });

    slider.SetValue(500);  // the maximum is still 1
    EXPECT_FLOAT_EQ(slider.Value(), 1);
    slider.SetMaxValue(800);
    slider.SetValue(500);
    EXPECT_FLOAT_EQ(slider.Value(), 500);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 500.0f / 800.0f);
    slider.SetValue(-3);
    EXPECT_FLOAT_EQ(slider.Value(), 0);
    slider.SetValue(700);
    slider.SetMaxValue(100);  // lowering the maximum pulls the value down
    EXPECT_FLOAT_EQ(slider.Value(), 100);
    EXPECT_EQ(changes, 5);
    slider.SetValue(100);  // unchanged: no event
    EXPECT_EQ(changes, 5);
}

TEST_F(UiWidgetsTest, TogglesFlipOnATapAndSlidersFollowADrag) {
    GameObject& t = scene().CreateObject("Vibration", &canvas->transform());
    t.AddComponent<RectTransform>(Vector2{0.5f, 0.5f}, Vector2{}, Vector2{300, 150});
    auto& toggle = t.AddComponent<Toggle>();
    bool last = false;
    toggle.onValueChanged.Add([&](bool on) { last = on; });
    pointer.Press(scene(), {540, 960}, screen);
    pointer.Release(scene(), {540, 960}, screen);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(last);
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_TRUE(last);

    GameObject& s = scene().CreateObject("Volume", &canvas->transform());
    s.AddComponent<RectTransform>(Vector2{0.5f, 0.2f}, Vector2{}, Vector2{800, 100});
    auto& slider = s.AddComponent<Slider>();
    // A display bar ignores the pointer.
    EXPECT_FALSE(pointer.Press(scene(), {540, 384}, screen));
    pointer.Release(scene(), {540, 384}, screen);
    slider.interactable = true;
    EXPECT_TRUE(pointer.Press(scene(), {340, 384}, screen));
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
    pointer.Move(scene(), {2000, 384}, screen);  // dragged past the end
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
    pointer.Release(scene(), {2000, 384}, screen);
}

// Keys alone walk a screen: the first step lands on the panel's main action (the biggest
// widget, else the top-left one), steps go to the nearest widget in their direction, the
// panel drawn on top keeps the focus, and Enter clicks.
TEST_F(UiWidgetsTest, AFocusWalksTheTopPanelAndClicks) {
    int pause = 0, a = 0, b = 0, c = 0, side = 0;
    Transform& hud = scene().CreateObject("Hud", &canvas->transform()).transform();
    Transform& cards = scene().CreateObject("Cards", &canvas->transform()).transform();
    MakeButton("Pause", {900, 1800}, &pause, &hud);
    GameObject& blocker = scene().CreateObject("Blocker", &cards);  // no listener: not a target
    blocker.AddComponent<RectTransform>(Vector2{0, 0}, Vector2{540, 960}, Vector2{1080, 1920});
    blocker.AddComponent<Button>();
    Button& top = MakeButton("A", {300, 1400}, &a, &cards);
    Button& middle = MakeButton("B", {300, 1000}, &b, &cards);
    Button& bottom = MakeButton("C", {300, 600}, &c, &cards);
    Button& right = MakeButton("Side", {800, 950}, &side, &cards);

    UiFocus focus;
    using D = UiFocus::Direction;
    focus.Step(scene(), screen, D::Down);
    EXPECT_EQ(focus.Focused(), &top);  // the pause button above is under the card panel
    focus.Step(scene(), screen, D::Down);
    EXPECT_EQ(focus.Focused(), &middle);
    focus.Step(scene(), screen, D::Right);
    EXPECT_EQ(focus.Focused(), &right);
    focus.Step(scene(), screen, D::Right);  // nothing further right: it stays
    EXPECT_EQ(focus.Focused(), &right);
    focus.Step(scene(), screen, D::Left);
    focus.Step(scene(), screen, D::Down);
    EXPECT_EQ(focus.Focused(), &bottom);
    EXPECT_TRUE(focus.Activate(scene(), screen));
    EXPECT_EQ(c, 1);

    // The card panel closes: the focus is dropped, and Enter clicks the HUD's one button.
    cards.gameObject().SetActive(false);
    EXPECT_EQ(focus.Focused(), nullptr);
    EXPECT_TRUE(focus.Activate(scene(), screen));
    EXPECT_EQ(pause, 1);
    EXPECT_EQ(a + b + side, 0);

    // A bigger widget is the main action that a first Enter takes.
    cards.gameObject().SetActive(true);
    focus.Clear();
    right.GetComponent<RectTransform>()->sizeDelta = {500, 260};
    EXPECT_TRUE(focus.Activate(scene(), screen));
    EXPECT_EQ(side, 1);
    hud.gameObject().SetActive(false);
    cards.gameObject().SetActive(false);
    EXPECT_FALSE(focus.Activate(scene(), screen));  // nothing on screen to click
}

}  // namespace
}  // namespace dg
