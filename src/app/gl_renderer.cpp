/*
 * Draws a frame's meshes and sea through OpenGL, collecting first and drawing later. Create
 * compiles both shader programs and builds one vertex array per mesh kind. After that, each frame
 * runs BeginFrame, then the Submit and DrawSea calls, then EndFrame. The submit calls issue no GL
 * commands: they fill batches_ and seaParams_, which EndFrame turns into instanced draws, opaque
 * meshes first, then the sea, then transparent meshes. A GL context has to be current from Create
 * until the destructor has run. ProjectToViewport stands apart and does the same projection on the
 * CPU.
 */
#include "app/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/shaders.h"

namespace dg {

namespace {

// Counted in instances, not bytes. It is the starting size of each mesh kind's instance buffer,
// which DrawBatch enlarges when a batch outgrows it.
constexpr size_t INITIAL_INSTANCES = 1024;
constexpr int SEA_CELLS = 160;

// Returns 0 on failure, which GL does not use as a shader name, with the driver's log in `error`.
// The `count` sources are joined in order as if they were one text, and each must be
// null-terminated because no lengths are passed.
unsigned CompileShader(GLenum type, const char* const* sources, int count, std::string& error) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, count, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader does not compile: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Builds a program from two stages that share `common`, placed ahead of each stage's own code so
// that both can use its declarations. Returns 0 with `error` set if a stage does not compile or
// the link fails, and leaves no GL objects behind in either case.
unsigned LinkProgram(const char* common, const char* vertex, const char* fragment,
                     std::string& error) {
    const char* vsSources[] = {shaders::VERSION, common, vertex};
    const char* fsSources[] = {shaders::VERSION, common, fragment};
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, vsSources, 3, error);
    if (vs == 0) return 0;
    const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fsSources, 3, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it. GL frees it together with the program, so no
    // separate clean-up is needed later, even when the link fails.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        error = std::string("shader program does not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Creates the vertex array and its two static buffers, overwriting the three ids, so a caller that
// reuses them must delete the old objects first. The vertex array is left bound on return; Init
// depends on this to add the instance attributes to the same one.
void UploadMesh(const MeshData& data, unsigned& vao, unsigned& vbo, unsigned& ibo) {
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
    glGenBuffers(1, &ibo);
    // The element buffer binding is stored in the bound vertex array, so a draw needs only the
    // vertex array to find its indices. Unbinding this buffer here would remove it from the mesh.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
}

void SetColor3(int location, Color c) {
    glUniform3f(location, c.r, c.g, c.b);
}

}  // namespace

// Gives null with `error` set when Init fails. The half-built renderer is then destroyed, and its
// destructor releases the objects made up to that point.
std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    if (!renderer->Init(error)) return nullptr;
    return renderer;
}

bool GlRenderer::Init(std::string& error) {
    meshProgram_.id = LinkProgram("", shaders::MESH_VERTEX, shaders::MESH_FRAGMENT, error);
    if (meshProgram_.id == 0) return false;
    seaProgram_.id =
        LinkProgram(shaders::SEA_COMMON, shaders::SEA_VERTEX, shaders::SEA_FRAGMENT, error);
    if (seaProgram_.id == 0) return false;

    // Both programs are asked for the same list of names. A uniform that a program does not use
    // gets location -1, which glUniform calls silently ignore, so SetFrameUniforms can serve both
    // without cases.
    for (Program* program : {&meshProgram_, &seaProgram_}) {
        const GLuint id = program->id;
        program->viewProjection = glGetUniformLocation(id, "uViewProjection");
        program->cameraPosition = glGetUniformLocation(id, "uCameraPosition");
        program->lightDirection = glGetUniformLocation(id, "uLightDirection");
        program->lightColor = glGetUniformLocation(id, "uLightColor");
        program->ambientColor = glGetUniformLocation(id, "uAmbientColor");
        program->fogColor = glGetUniformLocation(id, "uFogColor");
        program->fogRange = glGetUniformLocation(id, "uFogRange");
        program->gridOffset = glGetUniformLocation(id, "uGridOffset");
        program->seaHeight = glGetUniformLocation(id, "uSeaHeight");
        program->amplitude = glGetUniformLocation(id, "uAmplitude");
        program->time = glGetUniformLocation(id, "uTime");
        program->fadeDistance = glGetUniformLocation(id, "uFadeDistance");
        program->deepColor = glGetUniformLocation(id, "uDeepColor");
        program->crestColor = glGetUniformLocation(id, "uCrestColor");
        program->normalStrength = glGetUniformLocation(id, "uNormalStrength");
    }

    // The position in meshes_ is the MeshKind value, and DrawBatch looks buffers up the same way.
    for (int k = 0; k < MESH_KIND_COUNT; ++k) {
        MeshBuffers& mesh = meshes_[k];
        const MeshData data = BuildMesh(static_cast<MeshKind>(k));
        UploadMesh(data, mesh.vao, mesh.vertexBuffer, mesh.indexBuffer);
        mesh.indexCount = static_cast<int>(data.indices.size());

        glGenBuffers(1, &mesh.instanceBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.instanceBuffer);
        mesh.instanceCapacity = INITIAL_INSTANCES;
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.instanceCapacity * sizeof(MeshInstance)), nullptr,
                     GL_STREAM_DRAW);
        const GLsizei stride = sizeof(MeshInstance);
        // A matrix attribute takes one location per column, so the model fills locations 2 to 5,
        // after position at 0 and normal at 1. Column 2, for example, goes to location 4 and
        // starts 32 bytes into the model. These numbers have to agree with the inputs of the mesh
        // vertex shader.
        for (int column = 0; column < 4; ++column) {
            const GLuint location = 2 + column;
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(MeshInstance, model) +
                                                          column * 4 * sizeof(float)));
            // A divisor of 1 moves the attribute on once per instance instead of once per vertex,
            // so all the vertices of a copy share one matrix.
            glVertexAttribDivisor(location, 1);
        }
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshInstance, color)));
        glVertexAttribDivisor(6, 1);
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshInstance, emissive)));
        glVertexAttribDivisor(7, 1);
    }
    glBindVertexArray(0);

    // GL keeps an error flag until it is read, so one check at the end covers the buffer and
    // attribute calls above.
    const GLenum glError = glGetError();
    if (glError != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(glError) + " while setting up the renderer";
        return false;
    }
    return true;
}

GlRenderer::~GlRenderer() {
    // Ids of 0 are skipped, which lets this serve a renderer whose Init stopped early, a sea that
    // was never drawn, and the sea's buffers in general, which include no instance buffer.
    auto release = [](MeshBuffers& mesh) {
        if (mesh.instanceBuffer != 0) glDeleteBuffers(1, &mesh.instanceBuffer);
        if (mesh.indexBuffer != 0) glDeleteBuffers(1, &mesh.indexBuffer);
        if (mesh.vertexBuffer != 0) glDeleteBuffers(1, &mesh.vertexBuffer);
        if (mesh.vao != 0) glDeleteVertexArrays(1, &mesh.vao);
    };
    for (MeshBuffers& mesh : meshes_)
        release(mesh);
    release(sea_);
    if (meshProgram_.id != 0) glDeleteProgram(meshProgram_.id);
    if (seaProgram_.id != 0) glDeleteProgram(seaProgram_.id);
}

// Starts a frame: drops whatever was queued before, fixes the camera and light for all of its
// draws, and clears the framebuffer. Anything submitted before this call is lost.
void GlRenderer::BeginFrame(const FrameParams& params) {
    frame_ = params;
    // An empty viewport means the whole framebuffer.
    if (frame_.viewportWidth <= 0 || frame_.viewportHeight <= 0) {
        frame_.viewportX = frame_.viewportY = 0;
        frame_.viewportWidth = frame_.framebufferWidth;
        frame_.viewportHeight = frame_.framebufferHeight;
    }
    const Vector3 light = params.lightDirection.Normalized();
    // A zero light vector has no direction to normalize, so the light then shines straight down.
    frame_.lightDirection = light.SqrMagnitude() > 0.0f ? light : Vector3{0.0f, -1.0f, 0.0f};
    viewProjection_ = params.projection * params.view;
    batches_.Clear();
    seaRequested_ = false;
    current_ = {};

    glViewport(0, 0, frame_.framebufferWidth, frame_.framebufferHeight);
    // glClear obeys the scissor test and the write masks but not the viewport. Without these
    // resets, state left by other drawing could keep part of the colour or depth from being
    // cleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(frame_.background.r, frame_.background.g, frame_.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(frame_.viewportX, frame_.viewportY, frame_.viewportWidth, frame_.viewportHeight);
}

void GlRenderer::Submit(MeshKind mesh, const Matrix4x4& model, Color color, float emissive) {
    batches_.Add(mesh, model, color, emissive);
}

void GlRenderer::Submit(MeshKind mesh, Vector3 position, Quaternion rotation, Vector3 scale,
                        Color color, float emissive) {
    Submit(mesh, Matrix4x4::TRS(position, rotation, scale), color, emissive);
}

// Only remembers the request. A second call in the same frame replaces the first, so at most one
// sea is drawn.
void GlRenderer::DrawSea(const SeaParams& params) {
    seaParams_ = params;
    seaRequested_ = true;
}

// The program must already be in use, because glUniform writes to the current program rather than
// to the one passed here.
void GlRenderer::SetFrameUniforms(const Program& program) const {
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, viewProjection_.m);
    glUniform3f(program.cameraPosition, frame_.cameraPosition.x, frame_.cameraPosition.y,
                frame_.cameraPosition.z);
    glUniform3f(program.lightDirection, frame_.lightDirection.x, frame_.lightDirection.y,
                frame_.lightDirection.z);
    SetColor3(program.lightColor, frame_.lightColor);
    SetColor3(program.ambientColor, frame_.ambientColor);
    SetColor3(program.fogColor, frame_.fogColor);
    glUniform2f(program.fogRange, frame_.fogStart, frame_.fogEnd);
    glUniform1f(program.time, frame_.time);
}

// Draws all instances of one kind with a single call, using the program and the blend, depth and
// cull state the caller has set. A kind can come through twice in a frame, once opaque and once
// transparent, and refills the same buffer each time.
void GlRenderer::DrawBatch(MeshKind kind, const std::vector<MeshInstance>& instances) {
    if (instances.empty()) return;
    MeshBuffers& mesh = meshes_[static_cast<int>(kind)];
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.instanceBuffer);
    const size_t bytes = instances.size() * sizeof(MeshInstance);
    if (instances.size() > mesh.instanceCapacity) {
        // Grows at least twofold, so a slowly rising count does not resize every frame: from 1024,
        // a batch of 1500 gives 2048, while one of 5000 gives exactly 5000. The capacity is not
        // reduced again.
        mesh.instanceCapacity = std::max(instances.size(), mesh.instanceCapacity * 2);
    }
    // Orphan, then fill: the driver hands us fresh storage instead of waiting on the last draw.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.instanceCapacity * sizeof(MeshInstance)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    ++current_.drawCalls;
    current_.instances += static_cast<int>(instances.size());
}

void GlRenderer::DrawSeaNow() {
    // The grid is built on first use and again only when the requested extent changes. The old
    // objects go first because UploadMesh overwrites their ids.
    if (sea_.vao == 0 || seaHalfExtent_ != seaParams_.halfExtent) {
        if (sea_.vao != 0) {
            glDeleteBuffers(1, &sea_.vertexBuffer);
            glDeleteBuffers(1, &sea_.indexBuffer);
            glDeleteVertexArrays(1, &sea_.vao);
        }
        const MeshData grid = BuildSeaGrid(SEA_CELLS, seaParams_.halfExtent);
        UploadMesh(grid, sea_.vao, sea_.vertexBuffer, sea_.indexBuffer);
        sea_.indexCount = static_cast<int>(grid.indices.size());
        seaCells_ = SEA_CELLS;
        seaHalfExtent_ = seaParams_.halfExtent;
    }
    // The grid follows the camera in whole inner cells, so its vertices land where others
    // were and the surface does not swim as the camera moves.
    const float step = SeaGridInnerCellSize(seaCells_, seaHalfExtent_);
    // Rounds the camera to the nearest multiple of `step`. With a step of 2, x = 4.9 gives an
    // offset of 4 and x = 5.1 gives 6.
    const float offsetX = std::floor(frame_.cameraPosition.x / step + 0.5f) * step;
    const float offsetZ = std::floor(frame_.cameraPosition.z / step + 0.5f) * step;

    glUseProgram(seaProgram_.id);
    SetFrameUniforms(seaProgram_);
    glUniform2f(seaProgram_.gridOffset, offsetX, offsetZ);
    glUniform1f(seaProgram_.seaHeight, seaParams_.height);
    glUniform1f(seaProgram_.amplitude, seaParams_.amplitude);
    glUniform1f(seaProgram_.normalStrength, seaParams_.normalStrength);
    // The floor of 1 keeps the distance positive when the fog end is zero or negative.
    glUniform1f(seaProgram_.fadeDistance, std::max(frame_.fogEnd, 1.0f));
    SetColor3(seaProgram_.deepColor, seaParams_.deepColor);
    SetColor3(seaProgram_.crestColor, seaParams_.crestColor);
    glBindVertexArray(sea_.vao);
    glDrawElements(GL_TRIANGLES, sea_.indexCount, GL_UNSIGNED_INT, nullptr);
    ++current_.drawCalls;
}

// Draws everything queued since BeginFrame. The order matters: solid meshes fill the depth buffer
// first, the sea is then hidden behind them where it should be, and transparent meshes blend over
// both. The GL state is set afresh because other code may draw between frames.
void GlRenderer::EndFrame() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both sides of every face are drawn: flat quads and discs need it, mirrored instances
    // flip winding, and the shader lights whichever side faces the camera.
    glDisable(GL_CULL_FACE);
    // Clockwise triangles count as front faces, the reverse of GL's default. It takes effect in
    // the transparent pass, where culling is switched on.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    glUseProgram(meshProgram_.id);
    SetFrameUniforms(meshProgram_);
    for (int k = 0; k < MESH_KIND_COUNT; ++k)
        DrawBatch(static_cast<MeshKind>(k), batches_.Opaque(static_cast<MeshKind>(k)));

    if (seaRequested_) DrawSeaNow();

    bool anyTransparent = false;
    for (int k = 0; k < MESH_KIND_COUNT; ++k)
        anyTransparent = anyTransparent || !batches_.Transparent(static_cast<MeshKind>(k)).empty();
    if (anyTransparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still tested against the solid depth but do not write their
        // own, so one does not block another that is drawn behind it later.
        glDepthMask(GL_FALSE);
        // The sea pass leaves its own program in use, so the mesh program has to be chosen again.
        glUseProgram(meshProgram_.id);
        SetFrameUniforms(meshProgram_);
        // Must come before the draws below, since DrawBatch uploads the instances in the order
        // they have in the batch. The kinds themselves are still drawn one after another.
        batches_.SortTransparent(frame_.cameraPosition);
        for (int k = 0; k < MESH_KIND_COUNT; ++k) {
            // Without depth writes a see-through solid would show its far side through its
            // near side in triangle order: cull the far side of closed shapes.
            const MeshKind kind = static_cast<MeshKind>(k);
            if (kind == MeshKind::Quad || kind == MeshKind::Disc) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
            }
            DrawBatch(kind, batches_.Transparent(kind));
        }
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // Unbinding keeps later buffer or attribute calls from altering the last mesh's vertex array.
    glBindVertexArray(0);
    glUseProgram(0);
    // The interface draws over the whole window afterwards.
    glViewport(0, 0, frame_.framebufferWidth, frame_.framebufferHeight);
    // Published only once the frame is complete, so stats_ does not hold counts from a half-drawn
    // frame.
    stats_ = current_;
}

// Gives the pixel position of a world point, measured from the viewport's top left corner with y
// downwards. Returns false and leaves x and y untouched for a point level with or behind the
// camera. A true result may still lie outside the viewport.
bool ProjectToViewport(const Matrix4x4& viewProjection, Vector3 world, float viewportWidth,
                       float viewportHeight, float& x, float& y) {
    const float* m = viewProjection.m;
    // The matrix is stored by columns, so each row is read in steps of four. The depth row is
    // skipped because only x, y and w are needed.
    const float cx = m[0] * world.x + m[4] * world.y + m[8] * world.z + m[12];
    const float cy = m[1] * world.x + m[5] * world.y + m[9] * world.z + m[13];
    const float cw = m[3] * world.x + m[7] * world.y + m[11] * world.z + m[15];
    if (cw <= 1e-6f) return false;
    x = (cx / cw * 0.5f + 0.5f) * viewportWidth;
    // Clip space has y upwards, hence the minus. In an 800 by 600 viewport, a point at 0.5, 0.5
    // after the division lands at x = 600, y = 150.
    y = (0.5f - cy / cw * 0.5f) * viewportHeight;
    return true;
}

}  // namespace dg
