#pragma once

namespace dg {

class ImGuiLayer;
class Scene;
struct ScreenMapping;

// F3's corner readout: frames per second, the frame time, and the mobs and shots alive.
// The times are the wall clock's, smoothed over about half a second so the figures can be
// read; they are measured whether or not the overlay is shown.
class StatsOverlay {
public:
    void Toggle() { shown_ = !shown_; }
    bool Shown() const { return shown_; }

    // Seconds the last whole frame took, by the wall clock.
    void AddFrame(double seconds);
    // Call inside an ImGui frame.
    void Draw(const Scene* scene, ImGuiLayer& layer, const ScreenMapping& mapping) const;

private:
    bool shown_ = false;
    double frameSeconds_ = 0.0;  // smoothed
};

}  // namespace dg
