#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace dg {

class AudioDevice;
class Scene;
struct PlayerSettings;

// The names of the game's sounds. The program's device knows what each sounds like; the game
// only names them.
struct SoundClips {
    static constexpr std::string_view SHOT_TURRET = "shot_turret";
    static constexpr std::string_view SHOT_ROCKET = "shot_rocket";
    static constexpr std::string_view SHOT_RIFLE = "shot_rifle";
    static constexpr std::string_view SHOT_TANK = "shot_tank";
    static constexpr std::string_view SHOT_FLAME = "shot_flame";
    static constexpr std::string_view HIT = "hit";
    static constexpr std::string_view MOB_DEATH = "mob_death";
    static constexpr std::string_view MODULE_ATTACHED = "module_attached";
    static constexpr std::string_view MODULE_LOST = "module_lost";
    static constexpr std::string_view ORB = "orb";
    static constexpr std::string_view BONUS = "bonus";
    static constexpr std::string_view LEVEL_UP = "level_up";
    static constexpr std::string_view CARD_PLACED = "card";
    static constexpr std::string_view BOSS_WARNING = "boss_warning";
    static constexpr std::string_view CHEST = "chest";
    static constexpr std::string_view GAME_OVER = "game_over";
    static constexpr std::string_view MUSIC_MENU = "music_menu";
    static constexpr std::string_view MUSIC_RUN = "music_run";
};

// The scene's sounds: gameplay code names a clip, the service gathers the frame's requests and
// the program hands them to its audio device after the frame (Flush). Nobody flushes in
// headless runs and tests, so nothing is ever played there; requests that nobody took are
// dropped a frame later.
//
// A crowd of identical sounds in one frame (a volley, a bomb's kills) is capped at
// MAX_SAME_PER_FRAME, and each one gets a slightly different pitch so repeats do not drone.
// The pitch comes from the service's own generator, never the engine's, so sound never
// changes a seeded run. Sounds placed in the world fade with their distance to `listener`
// (the player's craft), so the opponents' guns far out stay quiet.
class SoundService : public Component {
    DG_COMPONENT(SoundService)
public:
    static constexpr int MAX_SAME_PER_FRAME = 3;
    static constexpr float PITCH_SPREAD = 0.06f;  // 1 ± this
    static constexpr float FULL_VOLUME_DISTANCE = 14.0f;
    static constexpr float SILENT_DISTANCE = 45.0f;
    static constexpr size_t MAX_PENDING = 64;

    Ref<Transform> listener;

    // No-ops in a scene without the service.
    static void Play(Scene& scene, std::string_view clip, float volume = 1.0f);
    static void PlayAt(Scene& scene, std::string_view clip, Vector3 position, float volume = 1.0f);

    void Play(std::string_view clip, float volume = 1.0f);
    void PlayAt(std::string_view clip, Vector3 position, float volume = 1.0f);
    // The looping track; empty for silence.
    void PlayMusic(std::string_view track) { music_ = track; }
    const std::string& Music() const { return music_; }

    void SetVolumes(float master, float music, float effects);
    void ApplySettings(const PlayerSettings& settings);

    // Hands this frame's sounds to the device, scaled by the volumes, and the music.
    void Flush(AudioDevice& device);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Request {
        std::string clip;
        float volume;
        float pitch;
        int64_t frame;  // when it was asked for
    };
    void NewFrameIfNeeded();
    float NextPitch();

    std::vector<Request> pending_;
    int64_t frame_ = -1;
    std::string music_;
    float master_ = 1.0f;
    float musicVolume_ = 1.0f;
    float effects_ = 1.0f;
    uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace dg
