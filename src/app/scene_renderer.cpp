#include "app/scene_renderer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "app/imgui_layer.h"
#include "interface/module_status_ui.h"
#include "interface/sprite_slider.h"
#include "platform/audio/audio_source.h"
#include "platform/math/mathf.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline.h"
#include "platform/render/particle_effect.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "scenery/sea_look.h"

namespace dg {

namespace {

// Seen from above and behind, like the game's own rig, for scenes without a camera.
constexpr Vector3 FALLBACK_EYE{0.0f, 30.0f, -18.0f};

MeshKind ToMesh(RenderShape shape) {
    return static_cast<MeshKind>(static_cast<int>(shape));
}

Color WithAlpha(Color c, float a) {
    c.a *= a;
    return c;
}

float Ease(float t) {
    return 1.0f - (1.0f - t) * (1.0f - t);
}

// Fixed directions for the pieces of an effect: a puff of 6 looks the same every time, and
// the walk stays free of random draws (which would change a seeded run).
constexpr Vector3 PUFF_DIRECTIONS[6] = {
    {1.0f, 0.3f, 0.0f},  {-0.5f, 0.4f, 0.87f}, {-0.5f, 0.2f, -0.87f},
    {0.5f, 0.6f, 0.87f}, {0.5f, 0.1f, -0.87f}, {-1.0f, 0.5f, 0.0f},
};

void SubmitEffect(GlRenderer& gl, const ParticleEffect& fx, float sceneTime) {
    const Transform& t = fx.transform();
    const Vector3 at = t.Position();
    const float size = fx.size * std::fabs(t.LossyScale().x);
    const float p = fx.Progress();
    const Quaternion none = Quaternion::Identity();
    switch (fx.kind) {
        case ParticleKind::Explosion: {
            const float r = size * (0.25f + 0.85f * Ease(p));
            gl.Submit(MeshKind::Sphere, at, none, Vector3::One() * r,
                      WithAlpha(fx.color, 0.85f * (1.0f - p)), 1.0f - p);
            if (p < 0.35f) {
                const float f = 1.0f - p / 0.35f;
                gl.Submit(MeshKind::Sphere, at, none, Vector3::One() * (r * 0.6f),
                          Color{1.0f, 0.95f, 0.8f, 0.9f * f}, 1.0f);
            }
            gl.Submit(MeshKind::Disc, at + Vector3{0, 0.05f, 0}, none,
                      Vector3{1, 1, 1} * (size * (0.4f + 1.4f * Ease(p))),
                      WithAlpha(fx.color, 0.5f * (1.0f - p)), 0.6f * (1.0f - p));
            break;
        }
        case ParticleKind::Puff:
        case ParticleKind::Smoke: {
            const float spread = size * 0.55f * Ease(p);
            const float r = size * 0.4f * (1.0f - 0.5f * p);
            const float alpha = (fx.kind == ParticleKind::Smoke ? 0.5f : 0.75f) * (1.0f - p);
            for (const Vector3& d : PUFF_DIRECTIONS) {
                gl.Submit(MeshKind::Sphere, at + d * spread, none, Vector3::One() * r,
                          WithAlpha(fx.color, alpha), 0.15f);
            }
            break;
        }
        case ParticleKind::Flame: {
            // A flickering cone pointing along the object's forward (the cone's apex is +y).
            const float flicker = 0.85f + 0.15f * std::sin(sceneTime * 31.0f + at.x);
            const Quaternion along = t.Rotation() * Quaternion::Euler(90.0f, 0.0f, 0.0f);
            const Vector3 length = t.Forward() * (size * 0.5f * flicker);
            gl.Submit(MeshKind::Cone, at + length, along,
                      Vector3{size * 0.45f, size * flicker, size * 0.45f},
                      WithAlpha(fx.color, 0.7f), 0.7f);
            gl.Submit(MeshKind::Cone, at + length * 0.6f, along,
                      Vector3{size * 0.22f, size * 0.6f * flicker, size * 0.22f},
                      Color{1.0f, 0.95f, 0.6f, 0.8f}, 1.0f);
            break;
        }
        case ParticleKind::Sparkle: {
            for (int i = 0; i < 4; ++i) {
                const float a = sceneTime * 4.0f + static_cast<float>(i) * Mathf::PI * 0.5f;
                const Vector3 o{std::cos(a) * size * 0.5f, 0.2f * std::sin(a * 2.0f),
                                std::sin(a) * size * 0.5f};
                gl.Submit(MeshKind::Sphere, at + o, none, Vector3::One() * (size * 0.18f),
                          WithAlpha(fx.color, 0.9f * (1.0f - 0.5f * p)), 0.9f);
            }
            break;
        }
        case ParticleKind::Flash: {
            gl.Submit(MeshKind::Sphere, at, none, Vector3::One() * (size * (0.5f + 0.5f * p)),
                      WithAlpha(fx.color, 0.6f * (1.0f - p)), 1.0f);
            break;
        }
    }
}

}  // namespace

void SceneRenderer::Draw(Scene* scene, GlRenderer& gl, DrawableSize framebuffer,
                         const ScreenMapping& mapping, float time) {
    gl_ = &gl;
    labels_.clear();
    bars_.clear();
    Camera* camera = scene ? Camera::Main(*scene) : nullptr;
    camera_ = camera;
    const Vector2 screen = mapping.ScreenSize();

    FrameParams frame;
    frame.framebufferWidth = framebuffer.width;
    frame.framebufferHeight = framebuffer.height;
    frame.time = time;
    const float aspect = screen.x / screen.y;
    if (camera) {
        camera->SetPixelSize(screen.x, screen.y);
        frame.view = camera->ViewMatrix();
        frame.projection = camera->ProjectionMatrix();
        frame.cameraPosition = camera->transform().Position();
        frame.background = camera->backgroundColor;
        if (camera->fog) {
            frame.fogColor = camera->fogColor;
            frame.fogStart = camera->fogStart;
            frame.fogEnd = camera->fogEnd;
        } else {
            frame.fogStart = frame.fogEnd = camera->farClipPlane * 10.0f;
        }
    } else {
        frame.view = Matrix4x4::LookAt(FALLBACK_EYE, Vector3::Zero()).Inverse();
        frame.projection = Matrix4x4::Perspective(60.0f, aspect, 0.3f, 1000.0f);
        frame.cameraPosition = FALLBACK_EYE;
    }
    gl.BeginFrame(frame);
    seaLook_ = nullptr;
    if (scene) {
        sceneTime_ = scene->time().timeSinceLevelLoad;
        for (const auto& o : scene->Objects()) {
            if (!o || !o->IsAlive() || o->transform().Parent() != nullptr) continue;
            Visit(*o, 0.0f);
        }
    }
    // The background set shown paints the water.
    SeaParams sea = sea_;
    if (seaLook_) {
        sea.deepColor = seaLook_->deepColor;
        sea.crestColor = seaLook_->crestColor;
    }
    gl.DrawSea(sea);
    gl.EndFrame();
}

void SceneRenderer::Visit(GameObject& object, float outline) {
    if (!object.ActiveSelf() || !object.IsAlive()) return;
    // Interface trees are drawn by the interface; their Texts are not world labels.
    if (const Canvas* c = object.GetComponent<Canvas>(); c && c->Enabled()) return;

    float flash = 0.0f;
    for (const auto& c : object.Components()) {
        if (!c->ActiveAndEnabled()) continue;
        if (const auto* o = dynamic_cast<const Outline*>(c.get())) {
            outline = std::max(outline, o->Strength());
        } else if (const auto* a = dynamic_cast<const Animator*>(c.get())) {
            // A brief glow on each trigger: enough to see a mob shoot or a boss dash.
            const double age = sceneTime_ - a->LastTriggerTime();
            if (a->LastTriggerTime() >= 0.0 && age < 0.2) flash = 0.35f * float(1.0 - age / 0.2);
        }
    }
    const float glow = std::max(outline, flash);
    for (const auto& c : object.Components()) {
        Component* component = c.get();
        if (!component->ActiveAndEnabled()) continue;
        if (const auto* mr = dynamic_cast<const MeshRenderer*>(component)) {
            gl_->Submit(ToMesh(mr->shape), mr->ModelMatrix(), mr->EffectiveColor(),
                        std::max(mr->emissive, glow));
        } else if (const auto* sr = dynamic_cast<const SpriteRenderer*>(component)) {
            const Vector3 flip{sr->flipX ? -1.0f : 1.0f, 1.0f, sr->flipY ? -1.0f : 1.0f};
            // The flat shapes lie in xz facing +y; a sprite lies in xy facing -z.
            const Matrix4x4 model =
                object.transform().LocalToWorldMatrix() *
                Matrix4x4::TRS(Vector3::Zero(), Quaternion::Euler(-90, 0, 0), flip);
            const bool round = sr->sprite == "circle" || sr->sprite == "disc";
            gl_->Submit(round ? MeshKind::Disc : MeshKind::Quad, model, sr->EffectiveColor(), glow);
        } else if (const auto* fx = dynamic_cast<const ParticleEffect*>(component)) {
            if (fx->IsPlaying()) SubmitEffect(*gl_, *fx, static_cast<float>(sceneTime_));
        } else if (const auto* text = dynamic_cast<const Text*>(component)) {
            if (camera_ && !text->text.empty()) {
                const Vector3 s = camera_->WorldToScreenPoint(object.transform().Position());
                if (s.z > camera_->nearClipPlane)
                    labels_.push_back({text, s, std::fabs(object.transform().LossyScale().x)});
            }
        } else if (const auto* look = dynamic_cast<const SeaLook*>(component)) {
            if (!seaLook_) seaLook_ = look;
        } else if (auto* source = dynamic_cast<AudioSource*>(component)) {
            if (audio_) source->Flush(*audio_);
        } else if (const auto* status = dynamic_cast<const ModuleStatusUI*>(component)) {
            // A module's bar, while its tracker shows it (a few seconds after a hit).
            const SpriteSlider* slider = status->healthBar.get();
            if (camera_ && slider && slider->maxValue > 0.0f) {
                const Vector3 s = camera_->WorldToScreenPoint(object.transform().Position());
                const float f = std::clamp(slider->Value() / slider->maxValue, 0.0f, 1.0f);
                if (s.z > camera_->nearClipPlane) bars_.push_back({s, f});
            }
        }
    }
    for (Transform* child : object.transform().Children())
        Visit(child->gameObject(), outline);
}

void SceneRenderer::DrawLabels(ImGuiLayer& layer, const ScreenMapping& mapping) const {
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    // Health bars: a short bar a little above each hurt module, green when whole, red when low.
    const float scale = mapping.Scale();
    for (const HealthBar& bar : bars_) {
        const Vector2 at = mapping.ScreenToWindow({bar.screen.x, bar.screen.y + 40.0f});
        const float w = 70.0f * scale, h = 12.0f * scale;
        const ImVec2 min{at.x - w * 0.5f, at.y - h * 0.5f}, max{at.x + w * 0.5f, at.y + h * 0.5f};
        list->AddRectFilled(min, max, IM_COL32(20, 24, 32, 200), h * 0.5f);
        const int red = static_cast<int>(230.0f * (1.0f - bar.fraction) + 40.0f * bar.fraction);
        const int green = static_cast<int>(70.0f * (1.0f - bar.fraction) + 210.0f * bar.fraction);
        list->AddRectFilled(min, {min.x + w * bar.fraction, max.y}, IM_COL32(red, green, 80, 255),
                            h * 0.5f);
    }
    for (const Label& label : labels_) {
        const Vector2 window = mapping.ScreenToWindow({label.screen.x, label.screen.y});
        const Vector2 canvas = layer.Canvas().ToCanvas(window);
        const float size = label.text->fontSize * label.scale;
        if (label.text->backing.a > 0.0f) {
            // A name plate: padded round the text, drawn just before it.
            const Vector2 box = MeasureRichText(layer, label.text->text, size);
            const float pad = size * 0.3f;
            const Vector2 min = layer.Canvas().ToScreen(
                {canvas.x - box.x * 0.5f - pad, canvas.y - box.y * 0.5f - pad * 0.5f});
            const Vector2 max = layer.Canvas().ToScreen(
                {canvas.x + box.x * 0.5f + pad, canvas.y + box.y * 0.5f + pad * 0.5f});
            const Color c = label.text->backing;
            list->AddRectFilled({min.x, min.y}, {max.x, max.y},
                                ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)),
                                (max.y - min.y) * 0.3f);
        }
        if (const Color rim = label.text->outline; rim.a > 0.0f) {
            // The text again in the rim's colour, nudged round the eight compass points.
            const float w = std::max(1.5f, size * 0.07f);
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    if (dx == 0 && dy == 0) continue;
                    DrawRichText(list, layer, label.text->text,
                                 {canvas.x + w * static_cast<float>(dx),
                                  canvas.y + w * static_cast<float>(dy)},
                                 size, rim, {0.5f, 0.5f});
                }
            }
        }
        DrawRichText(list, layer, label.text->text, canvas, size, label.text->color, {0.5f, 0.5f});
    }
}

}  // namespace dg
