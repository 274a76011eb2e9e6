/*
 * Turns the scene into GL calls in a fixed order: shadow map, base cameras, interface, then the
 * overlay cameras that end the list. Build compiles the programs and sets the uniforms that stay
 * constant; Draw then runs the passes, each of which sets the GL state it needs and hands some of
 * it on to the next. The passes share quads_, which is refilled and drawn before its next use, and
 * lightViewProjection_, which DrawShadows writes and DrawCamera reads. BeginWorld and EndWorld
 * bracket the part that may be drawn at a lower resolution. Depth writes must be on before a depth
 * clear, because glClear obeys the depth mask.
 */
#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/Frustum.h"
#include "engine/render/gl/ShaderSources.h"
#include "engine/render/gl/ShadowFrustum.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace engine {
namespace {

// Build makes one mesh for each shape listed here, and the shadow and opaque passes walk the same
// list. A shape left out would have a null entry in shapes_, which the translucent pass would
// dereference.
constexpr PrimitiveShape kShapes[] = {PrimitiveShape::Box, PrimitiveShape::Sphere,
                                      PrimitiveShape::Cylinder, PrimitiveShape::Capsule,
                                      PrimitiveShape::Plane};
// Each sampler has a unit of its own, so binding a sprite does not displace the font or the shadow
// map. Build writes these numbers into the sampler uniforms, and the draw code adds them to
// GL_TEXTURE0.
constexpr GLint kFontUnit = 0;
constexpr GLint kSpriteUnit = 1;
constexpr GLint kShadowUnit = 2;

// Writes to the program in use, so Use must come first. Alpha is dropped.
void SetColor3(GLint location, Color c) {
    glUniform3f(location, c.r, c.g, c.b);
}

// GL_FALSE means no transpose: the sixteen floats go to the shader in the order they lie in
// memory, starting at m[0][0].
void SetMatrix(GLint location, const Mat4& m) {
    glUniformMatrix4fv(location, 1, GL_FALSE, &m.m[0][0]);
}

}  // namespace

// The scene is held by reference and must outlive the renderer. The style is copied, so later
// changes to the caller's object have no effect here.
GlRenderer::GlRenderer(Scene& scene, const ContentSource& content, const RenderStyle& style)
    : scene_(scene), style_(style), textures_(content) {}

std::unique_ptr<GlRenderer> GlRenderer::Create(Scene& scene, const ContentSource& content,
                                               const RenderStyle& style, std::string& error) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(scene, content, style));
    // A failed Build destroys the partly built renderer here. A missing font is no failure:
    // LoadFont only logs it and the renderer runs without text.
    if (!renderer->Build(error))
        return nullptr;
    renderer->LoadFont(content);
    ParticleEffect::SetSimulationEnabled(true);
    return renderer;
}

GlRenderer::~GlRenderer() {
    ParticleEffect::SetSimulationEnabled(false);
    // Still 0 if Build stopped early, which glDeleteVertexArrays ignores. The context must be
    // current here and while the members release their own GL objects.
    glDeleteVertexArrays(1, &emptyVertexArray_);
    if (fontTexture_ != 0)
        glDeleteTextures(1, &fontTexture_);
}

// The loop below empties the GL error queue so that the check at the end sees only errors raised
// in here. It stops after 16 reads, so a context that keeps reporting errors cannot hang it.
bool GlRenderer::Build(std::string& error) {
    // Errors left by earlier calls on the context (a browser's context that was
    // lost and restored reports the loss once) are not the renderer's.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    // Each program is built only if the one before it succeeded, so error keeps the message of the
    // first failure and testing skyProgram_ alone covers all five.
    meshProgram_ = GlProgram::Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error);
    shadowProgram_ = meshProgram_ ? GlProgram::Build("shadow", shaders::kShadowVertex,
                                                     shaders::kShadowFragment, error)
                                  : nullptr;
    particleProgram_ = shadowProgram_ ? GlProgram::Build("particle", shaders::kParticleVertex,
                                                         shaders::kParticleFragment, error)
                                      : nullptr;
    quadProgram_ = particleProgram_ ? GlProgram::Build("quad", shaders::kQuadVertex,
                                                       shaders::kQuadFragment, error)
                                    : nullptr;
    skyProgram_ = quadProgram_
                      ? GlProgram::Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)
                      : nullptr;
    if (!skyProgram_)
        return false;
    shadowMap_ = GlShadowMap::Create(style_.shadowMapSize, error);
    if (!shadowMap_)
        return false;

    const GlProgram& m = *meshProgram_;
    // Filled by position: the names must stay in the order of the fields of MeshUniforms. All
    // fields are GLint, so the compiler would accept a swapped pair. The same holds for the quad,
    // particle and sky uniforms below.
    mesh_ = {m.Uniform("uViewProjection"), m.Uniform("uShadowMatrix"), m.Uniform("uSunDirection"),
             m.Uniform("uSunColor"),       m.Uniform("uSkyAmbient"),   m.Uniform("uGroundAmbient"),
             m.Uniform("uFogColor"),       m.Uniform("uFogRange"),     m.Uniform("uEye"),
             m.Uniform("uShadowMap"),      m.Uniform("uShadowTexel")};
    shadowViewProjection_ = shadowProgram_->Uniform("uViewProjection");
    const GlProgram& q = *quadProgram_;
    quad_ = {q.Uniform("uViewProjection"), q.Uniform("uFont"), q.Uniform("uSprite"),
             q.Uniform("uOutlineColor"), q.Uniform("uOutlineWidth")};
    const GlProgram& p = *particleProgram_;
    particle_ = {p.Uniform("uViewProjection"), p.Uniform("uCameraRight"), p.Uniform("uCameraUp")};
    sky_ = {skyProgram_->Uniform("uZenith"), skyProgram_->Uniform("uHorizon")};

    for (PrimitiveShape shape : kShapes) {
        shapes_[static_cast<std::size_t>(shape)] =
            std::make_unique<GlInstancedMesh>(PrimitiveGeometry::Build(shape));
    }
    particleBuffer_ = std::make_unique<GlParticleBuffer>();
    quadBuffer_ = std::make_unique<GlQuadBuffer>();
    world_ = GlRenderTarget::Create(error);
    if (!world_)
        return false;
    // A core profile context needs a vertex array bound for any draw, even the sky's, which reads
    // no vertex buffer.
    glGenVertexArrays(1, &emptyVertexArray_);

    // The sampler units and the settings that never change.
    meshProgram_->Use();
    glUniform1i(mesh_.shadowMap, kShadowUnit);
    // The width of one shadow map texel in texture coordinates: a map of 2048 gives 1/2048, about
    // 0.00049.
    glUniform1f(mesh_.shadowTexel, 1.f / static_cast<float>(style_.shadowMapSize));
    const Vec3 sun = style_.sunDirection.Normalized();
    glUniform3f(mesh_.sunDirection, sun.x, sun.y, sun.z);
    SetColor3(mesh_.sunColor, style_.sunColor);
    SetColor3(mesh_.skyAmbient, style_.skyAmbient);
    SetColor3(mesh_.groundAmbient, style_.groundAmbient);
    // The fog takes the sky's horizon colour, so the two match where distant meshes meet the sky.
    SetColor3(mesh_.fogColor, style_.skyHorizon);
    // Keeps the end at least one unit past the start, so the range is never empty or reversed:
    // start 50 with end 40 becomes 50 to 51.
    glUniform2f(mesh_.fogRange, style_.fogStart, std::max(style_.fogEnd, style_.fogStart + 1.f));
    quadProgram_->Use();
    glUniform1i(quad_.font, kFontUnit);
    glUniform1i(quad_.sprite, kSpriteUnit);
    const Color o = style_.labelOutline;
    glUniform4f(quad_.outlineColor, o.r, o.g, o.b, o.a);
    glUniform1f(quad_.outlineWidth, style_.labelOutlineWidth);
    skyProgram_->Use();
    SetColor3(sky_.zenith, style_.skyZenith);
    SetColor3(sky_.horizon, style_.skyHorizon);
    glUseProgram(0);

    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "OpenGL reported error " + std::to_string(e) + " while the renderer was set up";
        return false;
    }
    return true;
}

// On failure font_ stays null and fontTexture_ stays 0. The label code tests the first and
// DrawQuads the second, so the rest of the frame still draws.
void GlRenderer::LoadFont(const ContentSource& content) {
    std::string error;
    const auto bytes = content.Read(std::string(kFontPath), error);
    if (bytes)
        font_ = FontAtlas::Build(*bytes, error);
    if (!font_) {
        Log::Warning("Renderer: text is not drawn: " + std::string(kFontPath) + ": " + error);
        return;
    }
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // The atlas has one byte per texel and no padding between rows. With the default alignment of
    // 4, a row 510 texels wide would be read as 512 bytes and the picture would slant.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_->Width(), font_->Height(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, font_->Texels().data());
    // The minifying filter below reads mipmaps; without them the texture would be incomplete and
    // could not be sampled properly.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void GlRenderer::SetTarget(int framebufferWidth, int framebufferHeight, Rect picture) {
    framebufferWidth_ = std::max(framebufferWidth, 1);
    framebufferHeight_ = std::max(framebufferHeight, 1);
    picture_ = picture;
}

void GlRenderer::SetWorldScale(float scale) {
    // A scale of 0.1 becomes 0.25 and a scale of 2 becomes 1, the value at which BeginWorld skips
    // the offscreen picture.
    worldScale_ = std::clamp(scale, kMinWorldScale, 1.f);
}

// The result must be passed on to EndWorld, which copies the offscreen picture only if it was
// used.
bool GlRenderer::BeginWorld() {
    const auto x = static_cast<GLint>(picture_.x);
    const auto y = static_cast<GLint>(picture_.y);
    const auto w = static_cast<GLsizei>(picture_.width);
    const auto h = static_cast<GLsizei>(picture_.height);
    // A 1280 x 720 picture at scale 0.5 asks for 640 x 360. If the GPU refuses that size, the
    // world is drawn straight into the picture at full resolution for this frame.
    if (worldScale_ < 1.f &&
        world_->Resize(static_cast<int>(std::lround(static_cast<float>(w) * worldScale_)),
                       static_cast<int>(std::lround(static_cast<float>(h) * worldScale_)))) {
        world_->Bind();
        glViewport(0, 0, world_->Width(), world_->Height());
        // Set before the clear, because glClear is cut to the scissor rectangle while the scissor
        // test is on.
        glScissor(0, 0, world_->Width(), world_->Height());
        glEnable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return true;
    }
    // Relies on the default framebuffer being bound already: Draw binds it, DrawShadows returns to
    // it and a refused Resize leaves it bound. Draw has cleared it too, so no clear is needed
    // here.
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    return false;
}

void GlRenderer::EndWorld(bool offscreen) {
    if (!offscreen)
        return;
    const auto x = static_cast<GLint>(picture_.x);
    const auto y = static_cast<GLint>(picture_.y);
    const auto w = static_cast<GLsizei>(picture_.width);
    const auto h = static_cast<GLsizei>(picture_.height);
    // The viewport and scissor still cover the small target. The scissor also cuts a blit, so it
    // must be moved to the picture first; the interface then draws with both as set here.
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    world_->BlitTo(x, y, w, h);
}

// The time step is unused: a frame shows the scene as it stands when Draw is called.
void GlRenderer::Advance(float) {
    Draw();
}

void GlRenderer::Draw() {
    stats_ = {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The last frame left the scissor on the picture; with it on, the clear would miss the bars
    // around the picture.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, framebufferWidth_, framebufferHeight_);
    glDepthMask(GL_TRUE);
    const Color bars = style_.letterbox;
    glClearColor(bars.r, bars.g, bars.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Camera::RenderOrder(scene_, cameras_);
    // The shadow map is fitted to the first camera and reused by the others. Without a camera
    // nothing reads it, so the pass is skipped.
    if (!cameras_.empty())
        DrawShadows(*cameras_.front());

    const bool offscreen = BeginWorld();
    if (cameras_.empty())
        DrawSky();
    // The interface goes over the last base camera, under that camera's overlays.
    std::size_t overlays = cameras_.size();
    // Walks back over the overlay cameras at the end of the list. For base, overlay, base,
    // overlay, overlay it stops at 3: cameras 0 to 2 draw before the interface, 3 and 4 after it.
    // With no base camera it stops at 0 and every camera draws over the interface.
    while (overlays > 0 && cameras_[overlays - 1]->RenderType() != CameraRenderType::Base)
        --overlays;
    for (std::size_t i = 0; i < overlays; ++i)
        DrawCamera(*cameras_[i]);
    EndWorld(offscreen);
    DrawInterface();
    for (std::size_t i = overlays; i < cameras_.size(); ++i)
        DrawCamera(*cameras_[i]);
    glBindVertexArray(0);
    glUseProgram(0);
}

void GlRenderer::DrawInterface() {
    AddInterface();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The interface is laid out in the game's screen pixels; a picture of another
    // size (a replay shown in a window of its own size) shows it scaled.
    DrawQuads(quads_,
              Mat4::Orthographic(0.f, static_cast<float>(std::max(Screen::Width(), 1)), 0.f,
                                 static_cast<float>(std::max(Screen::Height(), 1)), -1.f, 1.f));
}

void GlRenderer::DrawShadows(const Camera& camera) {
    const Transform& t = camera.GetTransform();
    // Kept in a member because DrawCamera passes the same matrix to the mesh shader to look up
    // this map.
    lightViewProjection_ =
        ShadowFrustum::Fit(style_.sunDirection, t.Position(), t.Forward(), style_.shadowHalfSize,
                           style_.shadowDepth, style_.shadowMapSize);
    // The mask ~0u has every layer bit set, so an object on a layer the camera leaves out can
    // still cast a shadow.
    shadowBatch_.Collect(MeshRenderer::AllEnabled(scene_), Frustum(lightViewProjection_), ~0u,
                         t.Position(), false);
    shadowMap_->Begin();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Only faces turned away from the sun: a closed shape's shadow is the same, the
    // ground (a plane) writes nothing, and lit faces do not shadow themselves.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_FRONT);
    // Pushes the stored depths away from the light, more so on faces steep to it, to keep surfaces
    // from shadowing themselves through rounding.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.f, 4.f);
    shadowProgram_->Use();
    SetMatrix(shadowViewProjection_, lightViewProjection_);
    for (PrimitiveShape shape : kShapes) {
        const auto instances = shadowBatch_.Opaque(shape);
        stats_.drawCalls += shapes_[static_cast<std::size_t>(shape)]->Draw(instances);
        stats_.shadowCasters += static_cast<int>(instances.size());
    }
    // Left on, the offset would also shift the depths of the cameras' meshes.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    // BeginWorld draws into whatever is bound when it does not use the offscreen picture.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// At the far plane: with the depth test on, only pixels no mesh covered are shaded.
void GlRenderer::DrawSky() {
    // The cleared depth is 1, the same as the far plane, so the test must be GL_LEQUAL; GL_LESS
    // would reject the whole sky. Depth writes stay off on return, and callers must turn them on
    // again before a depth clear.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    skyProgram_->Use();
    glBindVertexArray(emptyVertexArray_);
    // A single triangle, whose corners the shader must derive from the vertex index as no
    // attribute is supplied.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
}

void GlRenderer::DrawCamera(const Camera& camera) {
    ++stats_.cameras;
    const Transform& t = camera.GetTransform();
    const Vec3 eye = t.Position();
    const Mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    glDepthMask(GL_TRUE);
    // Each camera starts with empty depth, so its meshes are hidden only by its own and an overlay
    // lands on top of the earlier picture. The scissor keeps the clear inside the target area.
    glClear(GL_DEPTH_BUFFER_BIT);

    meshBatch_.Collect(MeshRenderer::AllEnabled(scene_), Frustum(viewProjection),
                       camera.CullingMask(), eye, true);
    stats_.meshInstances += static_cast<int>(meshBatch_.InstanceCount());
    meshProgram_->Use();
    SetMatrix(mesh_.viewProjection, viewProjection);
    SetMatrix(mesh_.shadowMatrix, lightViewProjection_);
    glUniform3f(mesh_.eye, eye.x, eye.y, eye.z);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowMap_->Texture());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // see PrimitiveGeometry.h
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    DrawMeshes(false);
    // After the opaque meshes, so covered pixels are not shaded. An overlay skips the sky, which
    // would hide the picture beneath it.
    if (camera.RenderType() == CameraRenderType::Base)
        DrawSky();

    // Everything after the opaque meshes blends and leaves depth alone.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    quads_.Clear();
    AddSprites(camera);
    DrawQuads(quads_, viewProjection);

    // The quads may have switched programs. Uniform values stay with their program, so the
    // matrices and eye set above still hold.
    meshProgram_->Use();
    glEnable(GL_CULL_FACE);
    DrawMeshes(true);
    glDisable(GL_CULL_FACE);

    particleBatch_.Collect(ParticleEffect::AllEnabled(scene_), camera.CullingMask());
    const auto blended = particleBatch_.Blended();
    const auto additive = particleBatch_.Additive();
    stats_.particles += static_cast<int>(blended.size() + additive.size());
    if (!blended.empty() || !additive.empty()) {
        particleProgram_->Use();
        SetMatrix(particle_.viewProjection, viewProjection);
        // The camera's own axes let the shader spread each particle into a quad that faces the
        // view.
        const Vec3 right = t.Right();
        const Vec3 up = t.Up();
        glUniform3f(particle_.cameraRight, right.x, right.y, right.z);
        glUniform3f(particle_.cameraUp, up.x, up.y, up.z);
        stats_.drawCalls += particleBuffer_->Draw(blended);
        // Light adds up: fire and glows brighten what lies behind them.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        stats_.drawCalls += particleBuffer_->Draw(additive);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    // Labels come last, over the particles. The depth test is still on, so nearer opaque meshes
    // hide them.
    quads_.Clear();
    AddWorldLabels(camera);
    DrawQuads(quads_, viewProjection);
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawMeshes(bool translucent) {
    if (!translucent) {
        for (PrimitiveShape shape : kShapes)
            stats_.drawCalls +=
                shapes_[static_cast<std::size_t>(shape)]->Draw(meshBatch_.Opaque(shape));
        return;
    }
    // Runs are drawn in list order instead of one call per shape, since regrouping by shape would
    // break the far to near order that blending needs. A run with first 2 and count 3 draws
    // instances 2, 3 and 4.
    const auto instances = meshBatch_.Translucent();
    for (const MeshBatcher::Run& run : meshBatch_.TranslucentRuns()) {
        stats_.drawCalls += shapes_[static_cast<std::size_t>(run.shape)]->Draw(
            instances.subspan(run.first, run.count));
    }
}

void GlRenderer::AddSprites(const Camera& camera) {
    for (const SpriteRenderer* sprite : SpriteRenderer::AllEnabled(scene_)) {
        if (!camera.Sees(sprite->Owner().Layer()) || sprite->color.a <= 0.f)
            continue;
        const Mat4& m = sprite->GetTransform().LocalToWorld();
        // Corners are laid out around the local origin and then transformed, so the object's
        // rotation and scale apply. A 2 x 1 sprite spans -1 to 1 and -0.5 to 0.5 before that.
        const float hw = sprite->size.x * 0.5f;
        const float hh = sprite->size.y * 0.5f;
        const Vec3 corners[4] = {m.TransformPoint({-hw, -hh, 0.f}),
                                 m.TransformPoint({hw, -hh, 0.f}), m.TransformPoint({hw, hh, 0.f}),
                                 m.TransformPoint({-hw, hh, 0.f})};
        const GLuint texture = textures_.Find(sprite, sprite->sprite);
        // Images are stored top row first, so the lower edge reads v = 1.
        quads_.Add(corners, {0.f, 1.f}, {1.f, 0.f}, sprite->color,
                   texture != 0 ? QuadMode::Sprite : QuadMode::Rectangle, texture);
    }
}

void GlRenderer::AddWorldLabels(const Camera& camera) {
    if (!font_)
        return;
    const Transform& view = camera.GetTransform();
    const Vec3 eye = view.Position();
    const Vec3 right = view.Right();
    const Vec3 up = view.Up();
    for (const TextLabel* label : interface_.World(scene_)) {
        if (!camera.Sees(label->Owner().Layer()) || label->GetColor().a <= 0.f)
            continue;
        const Transform& t = label->GetTransform();
        // Font size 50 at a vertical scale of 2 gives 50 / 100 * 2 = 1 world unit.
        const float size = label->FontSize() / 100.f * t.LossyScale().y;
        glyphs_.clear();
        // The glyph positions are used as offsets from origin along the camera's right and up
        // axes, so the label faces the camera and its own rotation has no effect.
        layout_.Layout(*font_, label->Text(), size, {}, label->Alignment(), false, false, glyphs_);
        const Vec3 origin = t.Position() + (eye - t.Position()).Normalized() * style_.labelLift;
        for (const GlyphQuad& g : glyphs_) {
            const Vec3 corners[4] = {
                origin + right * g.min.x + up * g.min.y, origin + right * g.max.x + up * g.min.y,
                origin + right * g.max.x + up * g.max.y, origin + right * g.min.x + up * g.max.y};
            quads_.Add(corners, g.uvMin, g.uvMax, label->GetColor(), QuadMode::OutlinedText);
        }
    }
}

void GlRenderer::AddInterface() {
    quads_.Clear();
    for (const InterfaceCollector::Element& e : interface_.Screen(scene_)) {
        const Rect r = e.rect->ScreenRect();
        const Vec2 drawn = e.rect->DrawnScale();
        // The smaller axis is used, without its sign, so mirrored elements keep a positive size:
        // canvas factor 1.5 with a drawn scale of (-2, 1) gives 1.5. It applies to corner radii
        // and font sizes; the rectangle r is used as it is.
        const float scale =
            e.canvas->ScaleFactor() * std::min(std::fabs(drawn.x), std::fabs(drawn.y));
        if (e.image != nullptr) {
            const Color color = e.image->GetColor();
            if (color.a <= 0.f)
                continue;
            // A texture wins over the rounded rectangle: the corner radius counts only for an
            // image without one.
            const GLuint texture = textures_.Find(e.image, e.image->Sprite());
            if (texture != 0) {
                const Vec3 corners[4] = {{r.x, r.y, 0.f},
                                         {r.x + r.width, r.y, 0.f},
                                         {r.x + r.width, r.y + r.height, 0.f},
                                         {r.x, r.y + r.height, 0.f}};
                quads_.Add(corners, {0.f, 1.f}, {1.f, 0.f}, color, QuadMode::Sprite, texture);
            } else {
                quads_.AddRectangle(r.x, r.y, r.width, r.height, 0.f, color,
                                    e.image->CornerRadius() * scale);
            }
            continue;
        }
        // An element without an image must carry a label, which is read here without a null check.
        if (!font_ || e.label->GetColor().a <= 0.f)
            continue;
        glyphs_.clear();
        layout_.Layout(*font_, e.label->Text(), e.label->FontSize() * scale, r,
                       e.label->Alignment(), true, e.label->Overflow() == TextOverflow::Clip,
                       glyphs_);
        for (const GlyphQuad& g : glyphs_) {
            const Vec3 corners[4] = {{g.min.x, g.min.y, 0.f},
                                     {g.max.x, g.min.y, 0.f},
                                     {g.max.x, g.max.y, 0.f},
                                     {g.min.x, g.max.y, 0.f}};
            quads_.Add(corners, g.uvMin, g.uvMax, e.label->GetColor(), QuadMode::Text);
        }
    }
}

// Depth, culling and blending are the caller's to set. The batch is uploaded once and then drawn
// in ranges, each with a single sprite texture.
void GlRenderer::DrawQuads(const QuadBatch& batch, const Mat4& viewProjection) {
    if (batch.QuadCount() == 0)
        return;
    stats_.quads += static_cast<int>(batch.QuadCount());
    quadProgram_->Use();
    SetMatrix(quad_.viewProjection, viewProjection);
    glActiveTexture(GL_TEXTURE0 + kFontUnit);
    // The white texture stands in when there is no font, so the sampler has something valid bound
    // even for batches of plain rectangles.
    glBindTexture(GL_TEXTURE_2D, fontTexture_ != 0 ? fontTexture_ : textures_.White());
    quadBuffer_->Upload(batch);
    for (const QuadBatch::Draw& draw : batch.Draws()) {
        glActiveTexture(GL_TEXTURE0 + kSpriteUnit);
        glBindTexture(GL_TEXTURE_2D, draw.texture != 0 ? draw.texture : textures_.White());
        quadBuffer_->DrawRange(draw.firstQuad, draw.quadCount);
        ++stats_.drawCalls;
    }
}

}  // namespace engine
