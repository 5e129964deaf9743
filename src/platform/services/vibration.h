#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace dg {

// The device vibrator. Durations are milliseconds; a pattern alternates off and on durations
// starting with an off time, and repeat is the index to loop from (-1: play once).
class Vibration {
public:
    virtual ~Vibration() = default;

    virtual void Vibrate() = 0;
    virtual void Vibrate(int64_t milliseconds) = 0;
    virtual void Vibrate(std::span<const int64_t> pattern, int32_t repeat) = 0;
    virtual bool HasVibrator() const = 0;
    virtual void Cancel() = 0;
};

// The desktop has no vibrator: every call does nothing, and the game is told there is one so
// it behaves exactly as on the phone.
class NullVibration final : public Vibration {
public:
    void Vibrate() override {}
    void Vibrate(int64_t) override {}
    void Vibrate(std::span<const int64_t>, int32_t) override {}
    bool HasVibrator() const override { return true; }
    void Cancel() override {}
};

// Keeps every call in order; for tests.
class RecordingVibration final : public Vibration {
public:
    enum class Kind { Default, Duration, Pattern, Cancel };
    struct Call {
        Kind kind = Kind::Default;
        int64_t milliseconds = 0;      // Duration
        std::vector<int64_t> pattern;  // Pattern
        int32_t repeat = -1;           // Pattern
    };

    void Vibrate() override { Add(Kind::Default); }
    void Vibrate(int64_t milliseconds) override { Add(Kind::Duration).milliseconds = milliseconds; }
    void Vibrate(std::span<const int64_t> pattern, int32_t repeat) override {
        Call& call = Add(Kind::Pattern);
        call.pattern.assign(pattern.begin(), pattern.end());
        call.repeat = repeat;
    }
    bool HasVibrator() const override { return true; }
    void Cancel() override { Add(Kind::Cancel); }

    std::vector<Call> calls;

private:
    Call& Add(Kind kind) {
        calls.emplace_back();
        calls.back().kind = kind;
        return calls.back();
    }
};

}  // namespace dg
