/*
 * Tests AudioSource without real sound: one-shots are started on a source, engine ticks run down
 * their playing time, and Flush passes pending plays and stops to a device that merely records
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace dg {
namespace {

class RecordingDevice : public AudioDevice {
public:
    void Play(const AudioClip& clip, float, float pitch, int) override {
        played.push_back(clip.name + "@" + std::to_string(pitch));
    }
    void Stop(int) override { ++stops; }
    std::vector<std::string> played;
    int stops = 0;
};

TEST(AudioSourceTest, AOneShotPlaysForItsLengthAtThePitch) {
    Engine engine;
    engine.RegisterScene("A", nullptr);
    engine.LoadScene(0);
    auto& source = engine.ActiveScene()->CreateObject("Grow").AddComponent<AudioSource>();
    auto grow = std::make_shared<AudioClip>(AudioClip{"grow", 0.5f});
    EXPECT_FALSE(source.IsPlaying());
    source.SetPitch(2.0f);  // half the length
    source.PlayOneShot(grow);
    EXPECT_TRUE(source.IsPlaying());
    RecordingDevice device;
    source.Flush(device);
    source.Flush(device);  // handed over once
    ASSERT_EQ(device.played.size(), 1u);
    EXPECT_EQ(device.played[0].substr(0, 6), "grow@2");

    // 0.5 s at pitch 2 lasts 0.25 s, or 15 frames. After 14 it must still play; two more ticks
    // leave a frame to spare for rounding.
    for (int i = 0; i < 14; ++i)
        engine.Tick(1.0f / 60.0f);
    EXPECT_TRUE(source.IsPlaying());
    engine.Tick(1.0f / 60.0f);
    engine.Tick(1.0f / 60.0f);
    EXPECT_FALSE(source.IsPlaying());

    source.SetPitch(1.0f);
    source.PlayOneShot(grow);
    source.Flush(device);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    // The stop reaches the device with this flush.
    source.Flush(device);
    EXPECT_EQ(device.stops, 1);
    source.PlayOneShot(nullptr);  // no clip: nothing
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
}  // namespace dg
