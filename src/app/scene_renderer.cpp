#include "app/scene_renderer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "app/effect_shapes.h"
#include "app/imgui_layer.h"
#include "interface/module_status_ui.h"
#include "interface/sprite_slider.h"
#include "platform/audio/audio_source.h"
#include "platform/math/mathf.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_rows.h"
#include "platform/render/mesh_set.h"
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

// Matrix4x4::TRS and operator*, here in line with the same operations in the same order, so
// the same bits: the crowd's shapes spend much of the walk in them, and out of line each
// costs a call and a copy of the result.
inline void Trs(Vector3 p, Quaternion q, Vector3 s, float* m) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    m[0] = (1.0f - 2.0f * (y * y + z * z)) * s.x;
    m[1] = (2.0f * (x * y + w * z)) * s.x;
    m[2] = (2.0f * (x * z - w * y)) * s.x;
    m[3] = 0.0f;
    m[4] = (2.0f * (x * y - w * z)) * s.y;
    m[5] = (1.0f - 2.0f * (x * x + z * z)) * s.y;
    m[6] = (2.0f * (y * z + w * x)) * s.y;
    m[7] = 0.0f;
    m[8] = (2.0f * (x * z + w * y)) * s.z;
    m[9] = (2.0f * (y * z - w * x)) * s.z;
    m[10] = (1.0f - 2.0f * (x * x + y * y)) * s.z;
    m[11] = 0.0f;
    m[12] = p.x;
    m[13] = p.y;
    m[14] = p.z;
    m[15] = 1.0f;
}

// r = a * b, column-major, for a and b whose last row is 0 0 0 1 (every TRS, and every
// product of them); r must not be a or b. The same sums as operator* in the same order, less
// the terms that are exactly zero for such inputs (x * 0 added to a sum that started at +0,
// which can never be -0, leaves it as it was) and those times 1 written as the factor itself,
// so for finite inputs the same bits.
inline void MulAffine(const float* a, const float* b, float* r) {
    for (int col = 0; col < 3; ++col) {
        const float* bc = b + col * 4;
        for (int row = 0; row < 3; ++row)
            r[col * 4 + row] = 0.0f + a[row] * bc[0] + a[4 + row] * bc[1] + a[8 + row] * bc[2];
        r[col * 4 + 3] = 0.0f;
    }
    for (int row = 0; row < 3; ++row)
        r[12 + row] = 0.0f + a[row] * b[12] + a[4 + row] * b[13] + a[8 + row] * b[14] + a[12 + row];
    r[15] = 1.0f;
}

MeshKind ToMesh(RenderShape shape) {
    return static_cast<MeshKind>(static_cast<int>(shape));
}

}  // namespace

FrameParams SceneRenderer::BeginFrame(Scene* scene, DrawableSize framebuffer,
                                      const ScreenMapping& mapping, float time) {
    labels_.clear();
    bars_.clear();
    seaLook_ = nullptr;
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
    return frame;
}

void SceneRenderer::Draw(Scene* scene, GlRenderer& gl, DrawableSize framebuffer,
                         const ScreenMapping& mapping, float time) {
    gl.BeginFrame(BeginFrame(scene, framebuffer, mapping, time));
    if (scene) Walk(*scene, gl.Batches());
    gl.DrawSea(Sea());
    gl.EndFrame();
}

FrameParams SceneRenderer::Collect(Scene* scene, InstanceBatches& batches, DrawableSize framebuffer,
                                   const ScreenMapping& mapping, float time) {
    const FrameParams frame = BeginFrame(scene, framebuffer, mapping, time);
    batches.Clear();
    if (scene) Walk(*scene, batches);
    batches.SortTransparent(frame.cameraPosition);
    return frame;
}

SeaParams SceneRenderer::Sea() const {
    // The background set shown paints the water.
    SeaParams sea = sea_;
    if (seaLook_) {
        sea.deepColor = seaLook_->deepColor;
        sea.crestColor = seaLook_->crestColor;
    }
    return sea;
}

namespace {

// t's local pose on top of its parent's world matrix, which is kept in `kept` while the walk
// meets children of the same parent in a row. The same product as
// Transform::LocalToWorldMatrix, so the same bits.
template <class ParentMatrix>
Matrix4x4 OnParent(const Transform& t, const Transform*& kept, Matrix4x4& keptMatrix,
                   const ParentMatrix& parentMatrix) {
    Matrix4x4 local;
    Trs(t.LocalPosition(), t.LocalRotation(), t.LocalScale(), local.m);
    const Transform* p = t.Parent();
    if (!p) return local;
    if (p != kept) {
        kept = p;
        keptMatrix = parentMatrix(*p);
    }
    Matrix4x4 world;
    MulAffine(keptMatrix.m, local.m, world.m);
    return world;
}

}  // namespace

Matrix4x4 SceneRenderer::WorldMatrices::Of(const Transform& t) {
    return OnParent(t, parent, parentMatrix, [this](const Transform& p) {
        return OnParent(p, above, aboveMatrix,
                        [](const Transform& a) { return a.LocalToWorldMatrix(); });
    });
}

namespace {

// Notes left on the objects for one frame (GameObject::Note): below 0 under an interface tree
// (not drawn), else the glow its shapes take.
constexpr float HIDDEN = -1.0f;

// How many list entries the walk reads ahead: far enough to cover a fetch from memory.
constexpr size_t AHEAD = 8;
// A transform's first fields: its parent pointer and local pose.
constexpr size_t POSE_BYTES = sizeof(Transform*) + 2 * sizeof(Vector3) + sizeof(Quaternion);

void Prefetch(const void* at, size_t bytes) {
    const char* p = static_cast<const char*>(at);
    for (size_t line = 0; line < bytes; line += 64)
        __builtin_prefetch(p + line);
}

// The lines of a transform's parent pointer and local pose, which may cross a line.
void PrefetchPose(const Transform& t) {
    const char* p = reinterpret_cast<const char*>(&t);
    __builtin_prefetch(p);
    __builtin_prefetch(p + POSE_BYTES - 1);
}

// What a shape reads of its object: the note and the transform's local pose.
void PrefetchObject(const GameObject& o) {
    __builtin_prefetch(&o);
    PrefetchPose(o.transform());
}

// A shape's world matrix also reads its parent's pose: for a mob's body that is its handler,
// one per body, so never the one kept from the shape before. Its address is known once the
// object's transform has come in.
void PrefetchParent(const GameObject& o) {
    if (const Transform* parent = o.transform().Parent()) PrefetchPose(*parent);
}

// What a shape's world matrix reads, for the entry 3, 2 and 1 AHEAD of `i` on a list: the
// component, then its object (its address is in the component), then the parent's pose.
template <class List>
void PrefetchShapes(const List& list, size_t i, size_t end) {
    if (i + 3 * AHEAD < end) Prefetch(&list[i + 3 * AHEAD], sizeof(list[i]));
    if (i + 2 * AHEAD < end) PrefetchObject(list[i + 2 * AHEAD].gameObject());
    if (i + AHEAD < end) PrefetchParent(list[i + AHEAD].gameObject());
}

// Sets the note of `root` and everything active below it by `mark` (old note -> new note).
// Depth-first with an explicit stack would allocate; the trees marked are shallow.
template <class Mark>
void MarkSubtree(GameObject& root, uint16_t round, const Mark& mark) {
    root.SetNote(round, mark(root.Note(round)));
    for (Transform* child : root.transform().Children()) {
        GameObject& o = child->gameObject();
        if (o.ActiveSelf()) MarkSubtree(o, round, mark);
    }
}

}  // namespace

void SceneRenderer::Walk(Scene& scene, InstanceBatches& batches) {
    sceneTime_ = scene.time().timeSinceLevelLoad;
    world_ = WorldMatrices{};
    const uint16_t round = scene.BeginNoteRound();

    // Interface trees are drawn by the interface; their Texts are not world labels.
    const auto canvases = scene.Listed<Canvas>();
    for (size_t i = 0; i < canvases.size(); ++i)
        MarkSubtree(canvases[i].gameObject(), round, [](float) { return HIDDEN; });
    // Every body of the crowd has an outline, an animator and a set or renderers, each a block
    // of its own: the lists are kept near memory order, so the walks below read them as they
    // lie, and reading ahead has the memory fetch the next ones while this one is worked on.
    scene.OrderListed<Outline>();
    scene.OrderListed<Animator>();
    scene.OrderListed<MeshRenderer>();
    scene.OrderListed<MeshSet>();
    WalkLists(scene, batches, round);
    WalkRows(scene, batches, round);
    const auto sprites = scene.Listed<SpriteRenderer>();
    for (size_t i = 0; i < sprites.size(); ++i) {
        const SpriteRenderer& sr = sprites[i];
        const float glow = sr.gameObject().Note(round);
        if (glow < 0.0f) continue;
        const Vector3 flip{sr.flipX ? -1.0f : 1.0f, 1.0f, sr.flipY ? -1.0f : 1.0f};
        // The flat shapes lie in xz facing +y; a sprite lies in xy facing -z.
        const Matrix4x4 model = world_.Of(sr.transform()) *
                                Matrix4x4::TRS(Vector3::Zero(), Quaternion::Euler(-90, 0, 0), flip);
        const bool disc = sr.sprite == "circle" || sr.sprite == "disc";
        batches.Add(disc ? MeshKind::Disc : MeshKind::Quad, model, sr.EffectiveColor(), glow);
    }
    const auto effects = scene.Listed<ParticleEffect>();
    for (size_t i = 0; i < effects.size(); ++i) {
        const ParticleEffect& fx = effects[i];
        if (fx.IsPlaying() && fx.gameObject().Note(round) >= 0.0f)
            AddEffectShapes(batches, fx, static_cast<float>(sceneTime_));
    }
    const auto texts = scene.Listed<Text>();
    for (size_t i = 0; i < texts.size(); ++i) {
        const Text& text = texts[i];
        if (!camera_ || text.text.empty() || text.gameObject().Note(round) < 0.0f) continue;
        const Transform& t = text.transform();
        const Vector3 s = camera_->WorldToScreenPoint(t.Position());
        if (s.z > camera_->nearClipPlane)
            labels_.push_back({&text, s, std::fabs(t.LossyScale().x)});
    }
    // Far labels first, so a near one is drawn over them, whatever order the list holds them
    // in. An insertion sort: a few dozen labels, and std::stable_sort would allocate.
    for (size_t i = 1; i < labels_.size(); ++i) {
        for (size_t j = i; j > 0 && labels_[j - 1].screen.z < labels_[j].screen.z; --j)
            std::swap(labels_[j - 1], labels_[j]);
    }
    const auto looks = scene.Listed<SeaLook>();
    for (size_t i = 0; i < looks.size() && !seaLook_; ++i) {
        if (looks[i].gameObject().Note(round) >= 0.0f) seaLook_ = &looks[i];
    }
    const auto statuses = scene.Listed<ModuleStatusUI>();
    for (size_t i = 0; i < statuses.size(); ++i) {
        // A module's bar, while its tracker shows it (a few seconds after a hit).
        const ModuleStatusUI& status = statuses[i];
        const SpriteSlider* slider = status.healthBar.get();
        if (!camera_ || !slider || slider->maxValue <= 0.0f) continue;
        if (status.gameObject().Note(round) < 0.0f) continue;
        const Vector3 s = camera_->WorldToScreenPoint(status.transform().Position());
        const float f = std::clamp(slider->Value() / slider->maxValue, 0.0f, 1.0f);
        if (s.z > camera_->nearClipPlane) bars_.push_back({s, f});
    }
    // Last: handing sounds over runs no game code, but nothing drawn depends on it either.
    if (audio_) {
        const auto sources = scene.Listed<AudioSource>();
        for (size_t i = 0; i < sources.size(); ++i) {
            AudioSource& source = sources[i];
            if (source.gameObject().Note(round) >= 0.0f) source.Flush(*audio_);
        }
    }
}

namespace {

// A shape's batch among a slice's counts: see-through ones after the opaque ones of its kind.
size_t BatchOf(RenderShape shape, Color color) {
    return 2 * static_cast<size_t>(shape) + (color.a < 1.0f ? 1 : 0);
}

// A shape of a kind out of range draws nothing (as InstanceBatches::Add).
bool Drawn(RenderShape shape) {
    return static_cast<int>(shape) < MESH_KIND_COUNT;
}

// How long a trigger lights its object (seconds), fading from its start.
constexpr double TRIGGER_GLOW_SECONDS = 0.2;

bool Glowing(const Animator& a, double sceneTime) {
    return a.LastTriggerTime() >= 0.0 && sceneTime - a.LastTriggerTime() < TRIGGER_GLOW_SECONDS;
}

}  // namespace

void SceneRenderer::WalkLists(Scene& scene, InstanceBatches& batches, uint16_t round) {
    const auto outlines = scene.Listed<Outline>();
    const auto animators = scene.Listed<Animator>();
    const auto meshes = scene.Listed<MeshRenderer>();
    const auto sets = scene.Listed<MeshSet>();
    const size_t longest =
        std::max({outlines.size(), animators.size(), meshes.size(), sets.size()});
    const size_t slices = (longest + PER_SLICE - 1) / PER_SLICE;
    if (slices_.size() < slices) slices_.resize(slices);
    // Runs work(slice, begin, end) for every slice of the walk; begin and end clamped to a
    // list give the slice's part of it.
    const auto forEachSlice = [&](const auto& work) {
        tbb::parallel_for(tbb::blocked_range<size_t>(0, slices, 1),
                          [&](const tbb::blocked_range<size_t>& range) {
                              for (size_t s = range.begin(); s != range.end(); ++s)
                                  work(slices_[s], s * PER_SLICE, (s + 1) * PER_SLICE);
                          });
    };
    const auto part = [](size_t begin, size_t end, size_t size) {
        return std::pair{std::min(begin, size), std::min(end, size)};
    };
    // A hidden object's set draws nothing, nor a set without shapes.
    const auto setGlow = [&](const MeshSet& set) {
        return set.shapes ? set.gameObject().Note(round) : -1.0f;
    };

    // First, on the workers, what each slice has to do: its lit outlines and glowing
    // triggers, and what its renderers and sets add to each batch. Only interface trees are
    // noted yet, and neither outlines nor triggers change whether an object is hidden, so
    // each is decided here as the passes in list order below would.
    forEachSlice([&](Slice& slice, size_t first, size_t last) {
        slice.lit = 0;
        const auto [ob, oe] = part(first, last, outlines.size());
        for (size_t i = ob; i < oe; ++i) {
            if (i + AHEAD < oe) Prefetch(&outlines[i + AHEAD], sizeof(Outline));
            const Outline& o = outlines[i];
            if (o.Strength() <= 0.0f || o.gameObject().Note(round) < 0.0f) continue;
            slice.litOutlines[slice.lit++] = static_cast<uint16_t>(i - ob);
        }
        slice.glowing = 0;
        const auto [ab, ae] = part(first, last, animators.size());
        for (size_t i = ab; i < ae; ++i) {
            if (i + AHEAD < ae) Prefetch(&animators[i + AHEAD], sizeof(Animator));
            if (Glowing(animators[i], sceneTime_))
                slice.glowingAnimators[slice.glowing++] = static_cast<uint16_t>(i - ab);
        }
        slice.meshes.count.fill(0);
        const auto [mb, me] = part(first, last, meshes.size());
        for (size_t i = mb; i < me; ++i) {
            if (i + 2 * AHEAD < me) Prefetch(&meshes[i + 2 * AHEAD], sizeof(MeshRenderer));
            if (i + AHEAD < me) __builtin_prefetch(&meshes[i + AHEAD].gameObject());
            const MeshRenderer& mr = meshes[i];
            if (mr.gameObject().Note(round) < 0.0f || !Drawn(mr.shape)) continue;
            ++slice.meshes.count[BatchOf(mr.shape, mr.EffectiveColor())];
        }
        // A crowd's bodies of one kind lie together on the list and share their shapes: a
        // run of drawn sets with the same shapes is counted once, times its length.
        slice.sets.count.fill(0);
        const std::vector<MeshSetShape>* runShapes = nullptr;
        uint32_t run = 0;
        const auto endRun = [&] {
            if (run == 0) return;
            for (const MeshSetShape& shape : *runShapes) {
                if (Drawn(shape.shape)) slice.sets.count[BatchOf(shape.shape, shape.color)] += run;
            }
            run = 0;
        };
        const auto [sb, se] = part(first, last, sets.size());
        for (size_t i = sb; i < se; ++i) {
            if (i + 2 * AHEAD < se) Prefetch(&sets[i + 2 * AHEAD], sizeof(MeshSet));
            if (i + AHEAD < se) __builtin_prefetch(&sets[i + AHEAD].gameObject());
            const MeshSet& set = sets[i];
            if (setGlow(set) < 0.0f) continue;
            if (set.shapes.get() != runShapes) {
                endRun();
                runShapes = set.shapes.get();
            }
            ++run;
        }
        endRun();
    });

    // Then, on this thread, the notes in list order: an outline lights its object's shapes
    // and its children's (the strongest one above wins) ...
    for (size_t s = 0; s < slices; ++s) {
        const Slice& slice = slices_[s];
        for (size_t k = 0; k < slice.lit; ++k) {
            const Outline& o = outlines[s * PER_SLICE + slice.litOutlines[k]];
            const float strength = o.Strength();
            MarkSubtree(o.gameObject(), round, [strength](float note) {
                return note < 0.0f ? note : std::max(note, strength);
            });
        }
    }
    // ... and a brief glow on each trigger, enough to see a mob shoot or a boss dash: its
    // object only, not its children.
    for (size_t s = 0; s < slices; ++s) {
        const Slice& slice = slices_[s];
        for (size_t k = 0; k < slice.glowing; ++k) {
            const Animator& a = animators[s * PER_SLICE + slice.glowingAnimators[k]];
            const double age = sceneTime_ - a.LastTriggerTime();
            GameObject& o = a.gameObject();
            const float note = o.Note(round);
            if (note >= 0.0f)
                o.SetNote(round, std::max(note, 0.35f * float(1.0 - age / TRIGGER_GLOW_SECONDS)));
        }
    }
    // Where each slice's instances go: the renderers' after what the batch holds, slice by
    // slice, then the sets' the same way, as one thread walking the lists would add them.
    for (size_t b = 0; b < BATCHES; ++b) {
        const MeshKind kind = static_cast<MeshKind>(b / 2);
        const bool seeThrough = b % 2 == 1;
        size_t at = batches.Size(kind, seeThrough);
        for (size_t s = 0; s < slices; ++s) {
            slices_[s].meshes.next[b] = static_cast<uint32_t>(at);
            at += slices_[s].meshes.count[b];
        }
        for (size_t s = 0; s < slices; ++s) {
            slices_[s].sets.next[b] = static_cast<uint32_t>(at);
            at += slices_[s].sets.count[b];
        }
        batches.Grow(kind, seeThrough, at);
    }
    // Last, on the workers, each slice writes its instances there: a renderer's world
    // matrix and sub-pose, a set's world matrix once and then each shape's precomputed
    // sub-pose.
    const auto put = [&](Counts& counts, RenderShape shape, Color color, float emissive) {
        const size_t b = BatchOf(shape, color);
        const uint32_t index = counts.next[b]++;
        MeshInstance& instance = batches.At(ToMesh(shape), b % 2 == 1, index);
        InstanceBatches::Fill(instance, color, emissive, index);
        return instance.model;
    };
    forEachSlice([&](Slice& slice, size_t first, size_t last) {
        WorldMatrices world;
        const auto [mb, me] = part(first, last, meshes.size());
        for (size_t i = mb; i < me; ++i) {
            PrefetchShapes(meshes, i, me);
            const MeshRenderer& mr = meshes[i];
            const float glow = mr.gameObject().Note(round);
            if (glow < 0.0f || !Drawn(mr.shape)) continue;
            float* model =
                put(slice.meshes, mr.shape, mr.EffectiveColor(), std::max(mr.emissive, glow));
            const Matrix4x4 m = world.Of(mr.transform());
            Matrix4x4 shape;
            Trs(mr.localOffset, mr.localRotation, mr.localScale, shape.m);
            MulAffine(m.m, shape.m, model);
        }
        const auto [sb, se] = part(first, last, sets.size());
        for (size_t i = sb; i < se; ++i) {
            PrefetchShapes(sets, i, se);
            const MeshSet& set = sets[i];
            const float glow = setGlow(set);
            if (glow < 0.0f) continue;
            const Matrix4x4 m = world.Of(set.transform());
            for (const MeshSetShape& shape : *set.shapes) {
                if (!Drawn(shape.shape)) continue;
                float* model =
                    put(slice.sets, shape.shape, shape.color, std::max(shape.emissive, glow));
                MulAffine(m.m, shape.pose.m, model);
            }
        }
    });
}

void SceneRenderer::WalkRows(Scene& scene, InstanceBatches& batches, uint16_t round) {
    rowSlices_.clear();
    const auto blocks = scene.Listed<MeshRows>();
    for (size_t i = 0; i < blocks.size(); ++i) {
        const MeshRows& rows = blocks[i];
        const float note = rows.gameObject().Note(round);
        if (note < 0.0f || rows.looks.empty()) continue;
        for (size_t first = 0; first < rows.Size(); first += ROWS_PER_SLICE) {
            RowSlice& slice = rowSlices_.emplace_back();
            slice.rows = &rows;
            slice.begin = static_cast<uint32_t>(first);
            slice.end = static_cast<uint32_t>(std::min(rows.Size(), first + ROWS_PER_SLICE));
            slice.note = note;
        }
    }
    if (rowSlices_.empty()) return;
    const auto forEachSlice = [&](const auto& work) {
        tbb::parallel_for(tbb::blocked_range<size_t>(0, rowSlices_.size(), 1),
                          [&](const tbb::blocked_range<size_t>& range) {
                              for (size_t s = range.begin(); s != range.end(); ++s)
                                  work(rowSlices_[s]);
                          });
    };
    // A row's glow: its object's note, its rim and its last trigger's fading light, the
    // strongest of them (as an Outline and an Animator on a body of its own would give).
    const double now = sceneTime_;
    const auto glowOf = [now](const RowSlice& slice, size_t row) {
        const MeshRows& rows = *slice.rows;
        const float rim = rows.Outlines()[row];
        float glow = std::max(slice.note, std::clamp(rim, 0.0f, 1.0f));
        const double since = rows.Triggers()[row];
        if (since >= 0.0 && now - since < TRIGGER_GLOW_SECONDS)
            glow = std::max(glow, 0.35f * float(1.0 - (now - since) / TRIGGER_GLOW_SECONDS));
        return glow;
    };
    forEachSlice([&](RowSlice& slice) {
        slice.counts.count.fill(0);
        const MeshRows& rows = *slice.rows;
        for (size_t r = slice.begin; r < slice.end; ++r) {
            const std::vector<MeshSetShape>* shapes = rows.ShapesOf(r);
            if (!shapes) continue;
            for (const MeshSetShape& shape : *shapes) {
                if (Drawn(shape.shape)) ++slice.counts.count[BatchOf(shape.shape, shape.color)];
            }
        }
    });
    for (size_t b = 0; b < BATCHES; ++b) {
        const MeshKind kind = static_cast<MeshKind>(b / 2);
        const bool seeThrough = b % 2 == 1;
        size_t at = batches.Size(kind, seeThrough);
        for (RowSlice& slice : rowSlices_) {
            slice.counts.next[b] = static_cast<uint32_t>(at);
            at += slice.counts.count[b];
        }
        batches.Grow(kind, seeThrough, at);
    }
    forEachSlice([&](RowSlice& slice) {
        const MeshRows& rows = *slice.rows;
        const auto positions = rows.Positions();
        const auto rotations = rows.Rotations();
        const auto scales = rows.Scales();
        for (size_t r = slice.begin; r < slice.end; ++r) {
            const std::vector<MeshSetShape>* shapes = rows.ShapesOf(r);
            if (!shapes) continue;
            const float glow = glowOf(slice, r);
            const float s = scales[r];
            Matrix4x4 m;
            Trs(positions[r], rotations[r], Vector3{s, s, s}, m.m);
            for (const MeshSetShape& shape : *shapes) {
                if (!Drawn(shape.shape)) continue;
                const size_t b = BatchOf(shape.shape, shape.color);
                const uint32_t index = slice.counts.next[b]++;
                MeshInstance& instance = batches.At(ToMesh(shape.shape), b % 2 == 1, index);
                InstanceBatches::Fill(instance, shape.color, std::max(shape.emissive, glow), index);
                MulAffine(m.m, shape.pose.m, instance.model);
            }
        }
    });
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
