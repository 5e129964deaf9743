/*
 * Moves a focus between buttons and toggles and clicks the focused one. Step and Activate both
 * start with Collect, which rebuilds the layout, narrows the targets to one panel and drops a
 * focus that is no longer among them. The choice of widget then relies on that fresh, non-empty
 * list.
 */
#include "platform/ui/ui_focus.h"

#include <cmath>
#include <limits>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"

namespace dg {

namespace {

// Returns the first enabled component that can be clicked, so an object yields at most one target.
Component* FocusTarget(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (!c->ActiveAndEnabled()) continue;
        // A button that nobody listens to only blocks touches (the sea under a panel).
        if (auto* b = dynamic_cast<Button*>(c.get()); b && b->interactable && !b->onClick.Empty())
            return b;
        if (auto* t = dynamic_cast<Toggle*>(c.get()); t && t->interactable) return t;
    }
    return nullptr;
}

}  // namespace

bool UiFocus::Collect(const Scene& scene, const UiScreen& screen) {
    layout_.Build(scene, screen);
    targets_.clear();
    GameObject* panel = nullptr;
    for (const UiNode& node : layout_.Nodes()) {
        // Nodes arrive parent before children, so the latest node of depth 0 or 1 is the panel
        // that holds the deeper nodes after it.
        if (node.depth <= 1) panel = node.object;
        if (Component* widget = FocusTarget(*node.object))
            targets_.push_back({widget, node.rect, panel});
    }
    if (targets_.empty()) {
        focused_.reset();
        return false;
    }
    // Only the panel drawn last takes the focus: what lies under a modal panel is out of reach.
    GameObject* top = targets_.back().panel;
    // The panel pointer was copied out beforehand, because erasing moves the targets about.
    std::erase_if(targets_, [top](const Target& t) { return t.panel != top; });
    bool onScreen = false;
    for (const Target& t : targets_)
        onScreen = onScreen || t.widget == focused_.get();
    if (!onScreen) focused_.reset();
    return true;
}

void UiFocus::Step(const Scene& scene, const UiScreen& screen, Direction direction) {
    // Stopping on an empty list also meets the precondition of Default, which reads the first
    // target.
    if (!Collect(scene, screen)) return;
    const Target* from = nullptr;
    for (const Target& t : targets_) {
        if (t.widget == focused_.get()) from = &t;
    }
    // With nothing focused, the first step just shows the focus on the main action, whatever the
    // direction.
    if (!from) {
        focused_ = Default().widget;
        return;
    }
    const Vector2 c = from->rect.Center();
    const Target* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Target& t : targets_) {
        if (&t == from) continue;
        const Vector2 d = t.rect.Center() - c;
        // Distance in the pressed direction, and offset to the side of it.
        float along = 0.0f, across = 0.0f;
        switch (direction) {
            case Direction::Up:
                along = d.y, across = d.x;
                break;
            case Direction::Down:
                along = -d.y, across = d.x;
                break;
            case Direction::Left:
                along = -d.x, across = d.y;
                break;
            case Direction::Right:
                along = d.x, across = d.y;
                break;
        }
        // A widget must lie more than one canvas pixel ahead, which rules out those behind and
        // those level with the current one.
        if (along <= 1.0f) continue;
        // Straight ahead beats a nearer widget off to the side.
        const float score = along + 2.0f * std::fabs(across);
        // The lowest score wins: a widget 300 straight ahead scores 300 and beats one 200 ahead
        // but 80 aside, which scores 360. On a tie the one drawn earlier stays.
        if (score < bestScore) {
            bestScore = score;
            best = &t;
        }
    }
    // With nothing ahead the focus stays where it is; it does not wrap round.
    if (best) focused_ = best->widget;
}

Component* UiFocus::Focused() const {
    Component* widget = focused_.get();
    // Checked again here because the widget may have been disabled since the last Collect.
    return widget && widget->ActiveAndEnabled() ? widget : nullptr;
}

const UiFocus::Target& UiFocus::Default() const {
    // The panel's main action is its biggest widget (START, PLAY AGAIN); among equals (cards,
    // menu rows) the top-left one. Canvas y grows upward.
    const Target* best = &targets_.front();
    for (const Target& t : targets_) {
        const float area = t.rect.width * t.rect.height;
        const float bestArea = best->rect.width * best->rect.height;
        const Vector2 c = t.rect.Center(), b = best->rect.Center();
        // Areas within one percent count as equal: against 10000, an area of 10200 wins outright,
        // while 10050 goes on to the position test. There, centres within one pixel in height
        // count as one row, and the left one wins.
        if (area > bestArea * 1.01f) {
            best = &t;
        } else if (area >= bestArea * 0.99f &&
                   (c.y > b.y + 1.0f || (std::fabs(c.y - b.y) <= 1.0f && c.x < b.x))) {
            best = &t;
        }
    }
    return *best;
}

bool UiFocus::Activate(const Scene& scene, const UiScreen& screen) {
    if (!Collect(scene, screen)) return false;
    // Collect may just have dropped the old focus, so the default is chosen after it.
    if (!Focused()) focused_ = Default().widget;
    Component* widget = Focused();
    if (!widget) return false;
    if (auto* b = dynamic_cast<Button*>(widget))
        b->Click();
    else if (auto* t = dynamic_cast<Toggle*>(widget))
        t->Click();
    return true;
}

}  // namespace dg
