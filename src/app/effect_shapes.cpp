/*
 * Turns one particle effect into mesh instances for the current frame. AddEffectShapes reads the
 * effect's transform, size, colour and progress, and each kind derives its shapes from these
 * afresh, adding them to the batches through one helper. Nothing is kept between calls, so the
 * same inputs give the same shapes. Progress p drives growth and fading, while sceneTime drives
 * flicker and orbiting.
 */
#include "app/effect_shapes.h"

#include <cmath>

#include "app/instance_batches.h"
#include "platform/math/mathf.h"
#include "platform/render/particle_effect.h"
#include "platform/scene/game_object.h"

namespace dg {

namespace {

Color WithAlpha(Color c, float a) {
    // Multiplies instead of replacing, so an effect colour that is already translucent stays so in
    // proportion.
    c.a *= a;
    return c;
}

float Ease(float t) {
    // Fast at first, then slowing: t = 0.5 already gives 0.75.
    return 1.0f - (1.0f - t) * (1.0f - t);
}

// Fixed directions for the pieces of an effect: a puff of 6 looks the same every time, and
// the walk stays free of random draws (which would change a seeded run).
constexpr Vector3 PUFF_DIRECTIONS[6] = {
    {1.0f, 0.3f, 0.0f},  {-0.5f, 0.4f, 0.87f}, {-0.5f, 0.2f, -0.87f},
    {0.5f, 0.6f, 0.87f}, {0.5f, 0.1f, -0.87f}, {-1.0f, 0.5f, 0.0f},
};

}  // namespace

void AddEffectShapes(InstanceBatches& batches, const ParticleEffect& fx, float sceneTime) {
    const auto submit = [&batches](MeshKind mesh, Vector3 position, Quaternion rotation,
                                   Vector3 scale, Color color, float emissive) {
        batches.Add(mesh, Matrix4x4::TRS(position, rotation, scale), color, emissive);
    };
    const Transform& t = fx.transform();
    const Vector3 at = t.Position();
    // Only the x scale counts, and its sign is dropped so a mirrored object does not give a
    // negative size.
    const float size = fx.size * std::fabs(t.LossyScale().x);
    const float p = fx.Progress();
    const Quaternion none = Quaternion::Identity();
    switch (fx.kind) {
        case ParticleKind::Explosion: {
            // Grows from 0.25 to 1.1 times size; at p = 0.5 it is already about 0.89.
            const float r = size * (0.25f + 0.85f * Ease(p));
            submit(MeshKind::Sphere, at, none, Vector3::One() * r,
                   WithAlpha(fx.color, 0.85f * (1.0f - p)), 1.0f - p);
            if (p < 0.35f) {
                // The pale core lasts for the first 35% of the effect, with f falling from 1 to 0
                // over that time.
                const float f = 1.0f - p / 0.35f;
                submit(MeshKind::Sphere, at, none, Vector3::One() * (r * 0.6f),
                       Color{1.0f, 0.95f, 0.8f, 0.9f * f}, 1.0f);
            }
            // The disc spreads to 1.8 times size, so it outruns the ball.
            submit(MeshKind::Disc, at + Vector3{0, 0.05f, 0}, none,
                   Vector3{1, 1, 1} * (size * (0.4f + 1.4f * Ease(p))),
                   WithAlpha(fx.color, 0.5f * (1.0f - p)), 0.6f * (1.0f - p));
            break;
        }
        case ParticleKind::Puff:
        case ParticleKind::Smoke: {
            const float spread = size * 0.55f * Ease(p);
            // Each ball shrinks to half its width while the six drift apart.
            const float r = size * 0.4f * (1.0f - 0.5f * p);
            const float alpha = (fx.kind == ParticleKind::Smoke ? 0.5f : 0.75f) * (1.0f - p);
            for (const Vector3& d : PUFF_DIRECTIONS) {
                submit(MeshKind::Sphere, at + d * spread, none, Vector3::One() * r,
                       WithAlpha(fx.color, alpha), 0.15f);
            }
            break;
        }
        case ParticleKind::Flame: {
            // A flickering cone pointing along the object's forward (the cone's apex is +y).
            const float flicker = 0.85f + 0.15f * std::sin(sceneTime * 31.0f + at.x);
            // The inner rotation tips the cone's +y axis onto forward before the object's own
            // rotation applies.
            const Quaternion along = t.Rotation() * Quaternion::Euler(90.0f, 0.0f, 0.0f);
            // Uses the same flicker as the cone's length (0.7 to 1.0), so offset and length change
            // together. The at.x in its phase puts flames at different x out of step.
            const Vector3 length = t.Forward() * (size * 0.5f * flicker);
            submit(MeshKind::Cone, at + length, along,
                   Vector3{size * 0.45f, size * flicker, size * 0.45f}, WithAlpha(fx.color, 0.7f),
                   0.7f);
            // Offset and length are both 0.6 of the outer cone's, which keeps their ratio.
            submit(MeshKind::Cone, at + length * 0.6f, along,
                   Vector3{size * 0.22f, size * 0.6f * flicker, size * 0.22f},
                   Color{1.0f, 0.95f, 0.6f, 0.8f}, 1.0f);
            break;
        }
        case ParticleKind::Sparkle: {
            for (int i = 0; i < 4; ++i) {
                // Four sparkles a quarter turn apart, circling at 4 radians per unit of sceneTime.
                const float a = sceneTime * 4.0f + static_cast<float>(i) * Mathf::PI * 0.5f;
                // The doubled angle lifts and lowers opposite sparkles together; this bob does not
                // scale with size.
                const Vector3 o{std::cos(a) * size * 0.5f, 0.2f * std::sin(a * 2.0f),
                                std::sin(a) * size * 0.5f};
                // Fades only to half its alpha, 0.9 to 0.45, by the end.
                submit(MeshKind::Sphere, at + o, none, Vector3::One() * (size * 0.18f),
                       WithAlpha(fx.color, 0.9f * (1.0f - 0.5f * p)), 0.9f);
            }
            break;
        }
        case ParticleKind::Flash: {
            // Grows from half to full size while alpha falls to zero; the glow stays at full
            // strength.
            submit(MeshKind::Sphere, at, none, Vector3::One() * (size * (0.5f + 0.5f * p)),
                   WithAlpha(fx.color, 0.6f * (1.0f - p)), 1.0f);
            break;
        }
    }
}

}  // namespace dg
