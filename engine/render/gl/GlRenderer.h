// The OpenGL renderer: draws a scene's cameras and interface canvases once per
// frame, as the frame loop's presenter (Runtime::SetPresenter).
//
// Requires a current OpenGL 3.3 core (or ES 3.0 / WebGL 2) context for its whole
// life. Each frame: the framebuffer is cleared to the letterbox colour, the
// sun's shadow map is drawn around the first camera's view, then every camera in
// Camera::RenderOrder draws into the game's picture (the viewport). A base camera
// fills what its meshes leave uncovered with the sky gradient; an overlay camera
// only clears depth and draws over what is there. A camera draws, of the objects
// on layers in its culling mask: opaque meshes (one instanced call per shape),
// sprites, translucent meshes far to near, particles (one call for the blended
// ones, one for the additive ones), and the labels
// in the world (camera-facing, outlined, lifted slightly towards the camera so a
// label on a wall's face is not cut by it). The shown canvases (in pixel space,
// see InterfaceCollector for their order) come after the last base camera and
// before the overlay cameras of its stack: an overlay camera that sees only an
// effects layer puts its effects over the interface (the result window's
// confetti). About twenty draw calls a frame, whatever the number of objects.
// With a world scale below 1 (SetWorldScale) the cameras up to the interface
// draw into an offscreen picture of that fraction of the picture's width and
// height, which is then scaled up into the picture: the world costs fewer pixels
// while the interface (and the overlay cameras over it) is drawn at the full
// resolution, so its text stays sharp.
// Text uses a distance-field atlas of the font at kFontPath (without it, text is
// skipped with one warning). Particle simulation is on while a renderer exists.
// Per-frame work reuses its lists: nothing is allocated in a steady scene.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentSource.h"
#include "engine/math/Rect.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlInstancedMesh.h"
#include "engine/render/gl/GlParticleBuffer.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlQuadBuffer.h"
#include "engine/render/gl/GlRenderTarget.h"
#include "engine/render/gl/GlShadowMap.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/InterfaceCollector.h"
#include "engine/render/gl/MeshBatcher.h"
#include "engine/render/gl/ParticleBatcher.h"
#include "engine/render/gl/QuadBatch.h"
#include "engine/render/gl/RenderStats.h"
#include "engine/render/gl/RenderStyle.h"
#include "engine/render/gl/TextLayout.h"
#include "engine/runtime/Runtime.h"

namespace engine {

class Camera;

class GlRenderer final : public FrameStage {
public:
    static constexpr std::string_view kFontPath = "fonts/DejaVuSans-Bold.ttf";

    // A renderer for `scene` reading sprites and the font from `content`, or null
    // with `error` set when the GPU refuses a shader or the shadow map.
    static std::unique_ptr<GlRenderer> Create(Scene& scene, const ContentSource& content,
                                              const RenderStyle& style, std::string& error);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // The default framebuffer's size and the game's picture in it (pixels, origin
    // at the bottom-left). The picture should match the engine's Screen size; when
    // it does not, the picture shows the screen scaled to it.
    void SetTarget(int framebufferWidth, int framebufferHeight, Rect picture);
    Rect Picture() const { return picture_; }
    // The world's resolution as a fraction of the picture's, on each axis: 1 (the
    // default) draws it straight into the picture; below 1 (down to kMinWorldScale)
    // draws it smaller and scales it up.
    static constexpr float kMinWorldScale = 0.25f;
    void SetWorldScale(float scale);
    float WorldScale() const { return worldScale_; }

    void Advance(float dt) override;
    void Draw();
    const RenderStats& Stats() const { return stats_; }

private:
    struct MeshUniforms {
        GLint viewProjection, shadowMatrix, sunDirection, sunColor, skyAmbient, groundAmbient,
            fogColor, fogRange, eye, shadowMap, shadowTexel;
    };
    struct QuadUniforms {
        GLint viewProjection, font, sprite, outlineColor, outlineWidth;
    };
    struct ParticleUniforms {
        GLint viewProjection, cameraRight, cameraUp;
    };
    struct SkyUniforms {
        GLint zenith, horizon;
    };

    GlRenderer(Scene& scene, const ContentSource& content, const RenderStyle& style);
    bool Build(std::string& error);
    void LoadFont(const ContentSource& content);

    // Binds where the world is drawn this frame (the offscreen picture or the
    // default framebuffer's picture) with its viewport and scissor; false for the latter.
    bool BeginWorld();
    void EndWorld(bool offscreen);
    void DrawShadows(const Camera& camera);
    void DrawInterface();
    void DrawCamera(const Camera& camera);
    void DrawSky();
    void DrawMeshes(bool translucent);
    void AddSprites(const Camera& camera);
    void AddWorldLabels(const Camera& camera);
    void AddInterface();
    void DrawQuads(const QuadBatch& batch, const Mat4& viewProjection);

    Scene& scene_;
    RenderStyle style_;
    int framebufferWidth_ = 1;
    int framebufferHeight_ = 1;
    Rect picture_{0.f, 0.f, 1.f, 1.f};
    float worldScale_ = 1.f;

    std::unique_ptr<GlProgram> meshProgram_;
    std::unique_ptr<GlProgram> shadowProgram_;
    std::unique_ptr<GlProgram> particleProgram_;
    std::unique_ptr<GlProgram> quadProgram_;
    std::unique_ptr<GlProgram> skyProgram_;
    MeshUniforms mesh_{};
    GLint shadowViewProjection_ = -1;
    QuadUniforms quad_{};
    ParticleUniforms particle_{};
    SkyUniforms sky_{};

    std::array<std::unique_ptr<GlInstancedMesh>, PrimitiveGeometry::kShapeCount> shapes_;
    std::unique_ptr<GlShadowMap> shadowMap_;
    std::unique_ptr<GlParticleBuffer> particleBuffer_;
    std::unique_ptr<GlQuadBuffer> quadBuffer_;
    std::unique_ptr<GlRenderTarget> world_;
    GlTextureCache textures_;
    GLuint emptyVertexArray_ = 0;
    std::unique_ptr<FontAtlas> font_;
    GLuint fontTexture_ = 0;

    std::vector<Camera*> cameras_;
    Mat4 lightViewProjection_{};
    MeshBatcher shadowBatch_;
    MeshBatcher meshBatch_;
    ParticleBatcher particleBatch_;
    InterfaceCollector interface_;
    TextLayout layout_;
    std::vector<GlyphQuad> glyphs_;
    QuadBatch quads_;
    RenderStats stats_;
};

}  // namespace engine
