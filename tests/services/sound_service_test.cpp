#include "services/sound_service.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/audio/recording_audio_device.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/store/settings_store.h"
#include "services/player_settings.h"

namespace dg {
namespace {

struct SoundServiceTest : ::testing::Test {
    SoundServiceTest() {
        engine.RegisterScene("Sounds", nullptr);
        engine.LoadScene("Sounds");
        sounds = &scene().CreateObject("Sounds").AddComponent<SoundService>();
        scene().FlushStarts();
        engine.Tick(0.01f);
    }
    Scene& scene() { return *engine.ActiveScene(); }

    Engine engine;
    SoundService* sounds = nullptr;
    RecordingAudioDevice device;
};

// A volley of identical sounds in one frame reaches the device at most MAX_SAME_PER_FRAME
// times, each at its own pitch near 1; another clip in the same frame is not held back, and
// the count starts again next frame.
TEST_F(SoundServiceTest, IdenticalSoundsInOneFrameAreCappedAndVariedInPitch) {
    for (int i = 0; i < 20; ++i)
        SoundService::Play(scene(), SoundClips::HIT);
    SoundService::Play(scene(), SoundClips::MOB_DEATH);
    sounds->Flush(device);
    ASSERT_EQ(device.Count(SoundClips::HIT), SoundService::MAX_SAME_PER_FRAME);
    EXPECT_EQ(device.Count(SoundClips::MOB_DEATH), 1);
    std::set<float> pitches;
    for (const auto& p : device.played) {
        EXPECT_NEAR(p.pitch, 1.0f, SoundService::PITCH_SPREAD + 1e-6f);
        pitches.insert(p.pitch);
    }
    EXPECT_EQ(pitches.size(), device.played.size());

    device.played.clear();
    engine.Tick(0.01f);
    for (int i = 0; i < 20; ++i)
        SoundService::Play(scene(), SoundClips::HIT);
    sounds->Flush(device);
    EXPECT_EQ(device.Count(SoundClips::HIT), SoundService::MAX_SAME_PER_FRAME);
}

// Nobody flushes in headless runs: sounds that were not handed over are gone a frame later,
// so they neither pile up nor sound late. One asked for between frames (a button's click
// while the program reads its events) still goes out with the next frame.
TEST_F(SoundServiceTest, SoundsNobodyFlushedAreDroppedWithTheirFrame) {
    for (int frame = 0; frame < 50; ++frame) {
        SoundService::Play(scene(), SoundClips::SHOT_TURRET);
        SoundService::Play(scene(), SoundClips::ORB);
        engine.Tick(0.01f);
    }
    engine.Tick(0.01f);
    sounds->Flush(device);
    EXPECT_TRUE(device.played.empty());

    SoundService::Play(scene(), SoundClips::CARD_PLACED);
    engine.Tick(0.01f);
    sounds->Flush(device);
    EXPECT_EQ(device.Count(SoundClips::CARD_PLACED), 1);
}

TEST_F(SoundServiceTest, VolumesScaleEffectsAndMusicAndSilenceMutesThem) {
    struct Case {
        float master, music, effects;
    };
    for (const Case c : {Case{1.0f, 1.0f, 1.0f}, Case{0.5f, 0.6f, 0.8f}, Case{1.0f, 0.0f, 0.3f},
                         Case{0.0f, 1.0f, 1.0f}}) {
        device = {};
        engine.Tick(0.01f);
        sounds->SetVolumes(c.master, c.music, c.effects);
        sounds->PlayMusic(SoundClips::MUSIC_RUN);
        SoundService::Play(scene(), SoundClips::CARD_PLACED, 0.5f);
        sounds->Flush(device);
        EXPECT_EQ(device.music, SoundClips::MUSIC_RUN);
        EXPECT_FLOAT_EQ(device.musicVolume, c.master * c.music);
        const float effects = 0.5f * c.master * c.effects;
        if (effects > 0.0f) {
            ASSERT_EQ(device.played.size(), 1u);
            EXPECT_FLOAT_EQ(device.played[0].volume, effects);
        } else {
            EXPECT_TRUE(device.played.empty());
        }
    }
    sounds->PlayMusic({});
    sounds->Flush(device);
    EXPECT_EQ(device.music, "");
}

TEST_F(SoundServiceTest, TheStoredVolumesApplyWhenTheServiceStarts) {
    PlayerSettings stored;
    stored.masterVolume = 0.5f;
    stored.musicVolume = 0.4f;
    stored.Save(engine.store());
    auto& fresh = scene().CreateObject("Fresh").AddComponent<SoundService>();
    scene().FlushStarts();
    fresh.PlayMusic(SoundClips::MUSIC_MENU);
    fresh.Flush(device);
    EXPECT_FLOAT_EQ(device.musicVolume, 0.2f);
}

// Sounds placed in the world fade with the distance to the listener (the player's craft).
TEST_F(SoundServiceTest, WorldSoundsFadeWithDistanceFromTheListener) {
    Transform& ear = scene().CreateObject("Ear").transform();
    sounds->listener = &ear;
    sounds->SetVolumes(1.0f, 1.0f, 1.0f);
    struct Case {
        float distance;
        int heard;
        float volume;
    };
    const float mid = (SoundService::FULL_VOLUME_DISTANCE + SoundService::SILENT_DISTANCE) * 0.5f;
    for (const Case c : {Case{0.0f, 1, 1.0f}, Case{SoundService::FULL_VOLUME_DISTANCE, 1, 1.0f},
                         Case{mid, 1, 0.5f}, Case{SoundService::SILENT_DISTANCE + 1.0f, 0, 0.0f}}) {
        device = {};
        engine.Tick(0.01f);
        sounds->PlayAt(SoundClips::SHOT_TANK, {0.0f, 30.0f, c.distance});  // height is ignored
        sounds->Flush(device);
        ASSERT_EQ(static_cast<int>(device.played.size()), c.heard) << c.distance;
        if (c.heard) {
            EXPECT_NEAR(device.played[0].volume, c.volume, 1e-4f) << c.distance;
        }
    }
}

}  // namespace
}  // namespace dg
