#pragma once

#include <cstdint>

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
    // Seconds the scene renderer took of it (its CPU side and the GL calls it makes).
    void AddSceneDraw(double seconds) { sceneDrawSeconds_ += seconds; }
    // Over the whole run: the frames counted, their seconds, the scene renderer's share.
    int64_t Frames() const { return frames_; }
    double TotalSeconds() const { return totalSeconds_; }
    double SceneDrawSeconds() const { return sceneDrawSeconds_; }
    // Call inside an ImGui frame.
    void Draw(const Scene* scene, ImGuiLayer& layer, const ScreenMapping& mapping) const;

private:
    bool shown_ = false;
    double frameSeconds_ = 0.0;  // smoothed
    int64_t frames_ = 0;
    double totalSeconds_ = 0.0;
    double sceneDrawSeconds_ = 0.0;
};

// The mobs alive in the scene (the handlers not idle).
int LiveMobs(const Scene* scene);

}  // namespace dg
