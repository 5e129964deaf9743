/*
 * Keeps a smoothed frame time and draws it with the frame rate and the numbers of live mobs and
 * shots. AddFrame feeds the average that Draw reads, while the counts are taken afresh from the
 * scene on each draw and are 0 without one.
 */
#include "app/stats_overlay.h"

#include <fmt/core.h>
#include <imgui.h>

#include <algorithm>

#include "app/imgui_layer.h"
#include "app/screen_mapping.h"
#include "enemies/mob_handler.h"
#include "enemies/mob_moving_system.h"
#include "platform/scene/scene.h"
#include "weapons/bullet_system.h"

namespace dg {

void StatsOverlay::AddFrame(double seconds) {
    // Also turns away NaN, which would stay in the average for good.
    if (!(seconds > 0.0)) return;
    ++frames_;
    totalSeconds_ += seconds;
    constexpr double SMOOTHING = 0.05;  // about thirty frames at 60 fps
    // The first frame sets the average outright, sparing it a climb from zero. Later, 16 ms
    // followed by a 36 ms frame gives 17 ms.
    frameSeconds_ =
        frameSeconds_ <= 0.0 ? seconds : frameSeconds_ + (seconds - frameSeconds_) * SMOOTHING;
}

int LiveMobs(const Scene* scene) {
    int mobs = 0;
    if (!scene) return 0;
    if (const auto* moving = scene->FindObjectOfType<MobMovingSystem>()) {
        for (const MobData& mob : moving->Mobs())
            if (mob.mobHandler && !mob.mobHandler->idle) ++mobs;
    }
    return mobs;
}

void StatsOverlay::Draw(const Scene* scene, ImGuiLayer& layer, const ScreenMapping& mapping) const {
    if (!shown_) return;
    const int mobs = LiveMobs(scene);
    int shots = 0;
    if (scene) {
        if (const auto* bullets = scene->FindObjectOfType<BulletSystem>())
            shots = bullets->InFlight();
    }
    const double fps = frameSeconds_ > 0.0 ? 1.0 / frameSeconds_ : 0.0;
    const std::string text = fmt::format("{:.0f} FPS\n{:.2f} ms\nmobs {}\nshots {}", fps,
                                         frameSeconds_ * 1000.0, mobs, shots);

    // The window's bottom-left corner: the HUD keeps to the top, the craft to the middle.
    const float scale = mapping.Scale();
    // Small windows keep readable text: at scale 0.25 the 9 pixels become 13.
    const float size = std::max(13.0f, 36.0f * scale);
    ImFont* font = layer.FontForCanvasSize(36.0f);
    const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0.0f, text.c_str());
    const float pad = 12.0f * scale;
    // The box is the text plus two pads high, so three pads leave one below it.
    const ImVec2 min{pad, mapping.windowHeight - extent.y - 3.0f * pad};
    // This list is drawn over the ImGui windows and needs a frame begun with NewFrame.
    ImDrawList* list = ImGui::GetForegroundDrawList();
    list->AddRectFilled(min, {min.x + extent.x + 2.0f * pad, min.y + extent.y + 2.0f * pad},
                        IM_COL32(0, 0, 0, 170), 8.0f * scale);
    list->AddText(font, size, {min.x + pad, min.y + pad}, IM_COL32(170, 255, 190, 255),
                  text.c_str());
}

}  // namespace dg
