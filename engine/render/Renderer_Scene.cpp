// Renderer: the scene, camera by camera: the sun's shadow map, the sky, the meshes.
#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/internal/RendererState.h"

namespace engine {

namespace {

Vector3 Rgb(const Color& c, float scale = 1.0f) { return Vector3(c.r, c.g, c.b) * scale; }

struct SceneLights {
  Vector3 sunDirection{0.0f, -1.0f, 0.0f};
  Vector3 sunColor{0.0f};
  bool hasSun = false;
  int pointCount = 0;
  Vector3 pointPosition[Renderer::kMaxPointLights];
  Vector3 pointColor[Renderer::kMaxPointLights];
  float pointRange[Renderer::kMaxPointLights];
};

// The brightest directional light, and the point lights nearest to the camera.
SceneLights ChooseLights(const RenderWorld& world, const Vector3& cameraPosition) {
  SceneLights lights;
  float brightest = -1.0f;
  std::vector<const Light*> points;
  for (const Light* light : world.lights()) {
    if (light->type == LightType::Directional) {
      const float strength = light->intensity * (light->color.r + light->color.g + light->color.b);
      if (strength > brightest) {
        brightest = strength;
        lights.hasSun = true;
        lights.sunDirection = light->transform().forward();
        lights.sunColor = Rgb(light->color, light->intensity);
      }
    } else if (light->range > 0.0f) {
      points.push_back(light);
    }
  }
  std::sort(points.begin(), points.end(), [&](const Light* a, const Light* b) {
    return math::Distance(a->transform().position(), cameraPosition) <
           math::Distance(b->transform().position(), cameraPosition);
  });
  for (const Light* light : points) {
    if (lights.pointCount == Renderer::kMaxPointLights) break;
    const int i = lights.pointCount++;
    lights.pointPosition[i] = light->transform().position();
    lights.pointColor[i] = Rgb(light->color, light->intensity);
    lights.pointRange[i] = light->range;
  }
  return lights;
}

void Clear(const gl::Api& gl, const Camera& camera, const RenderSettings& settings) {
  GLbitfield mask = 0;
  if (camera.clearFlags == CameraClearFlags::Sky || camera.clearFlags == CameraClearFlags::SolidColor) {
    const Color c = camera.clearFlags == CameraClearFlags::Sky ? settings.skyColor : camera.backgroundColor;
    gl.glClearColor(c.r, c.g, c.b, 1.0f);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (camera.clearFlags != CameraClearFlags::Nothing) mask |= GL_DEPTH_BUFFER_BIT;
  gl.glDepthMask(GL_TRUE);
  if (mask != 0) gl.glClear(mask);
}

// What the sun's shadow covers at one quality level.
struct ShadowLevel {
  int size = 0;         // texels a side; 0: no shadow map
  float radius = 0.0f;  // units around the camera
  int taps = 1;         // filtered comparisons a side, a texel apart
};

ShadowLevel ShadowLevelOf(RenderQuality quality) {
  switch (quality) {
    case RenderQuality::Low: return {};
    case RenderQuality::Medium: return {1024, 24.0f, 2};
    case RenderQuality::High: return {2048, 40.0f, 4};
  }
  return {};
}

// Units above the covered sphere where a caster still throws its shadow into it.
constexpr float kCasterHeadroomUnits = 60.0f;

struct ShadowView {
  Matrix4 lightViewProjection{1.0f};
  Matrix4 sampling{1.0f};  // world to [0, 1]
  float texelUnits = 0.0f;
  float depthRangeUnits = 1.0f;
};

// The sun's view of a sphere around the eye. Its centre moves in whole texels of
// the map, and a sphere does not change as the camera turns, so shadow edges stay
// still while the player looks around and walks.
ShadowView SunView(const Vector3& sunDirection, const Vector3& eye, const ShadowLevel& level) {
  const Vector3 d = glm::normalize(sunDirection);
  const Vector3 up = std::fabs(d.y) > 0.99f ? Vector3(0.0f, 0.0f, 1.0f) : Vector3(0.0f, 1.0f, 0.0f);
  const Matrix4 view = glm::lookAtRH(Vector3(0.0f), d, up);
  ShadowView v;
  v.texelUnits = 2.0f * level.radius / static_cast<float>(level.size);
  Vector4 c = view * Vector4(eye, 1.0f);
  c.x = std::floor(c.x / v.texelUnits) * v.texelUnits;
  c.y = std::floor(c.y / v.texelUnits) * v.texelUnits;
  const float along = -c.z;  // distance of the centre along the sun's direction
  const float nearUnits = along - level.radius - kCasterHeadroomUnits, farUnits = along + level.radius;
  v.depthRangeUnits = farUnits - nearUnits;
  const Matrix4 projection = glm::orthoRH_NO(c.x - level.radius, c.x + level.radius, c.y - level.radius,
                                             c.y + level.radius, nearUnits, farUnits);
  v.lightViewProjection = projection * view;
  const Matrix4 toUnit = glm::translate(Matrix4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4(1.0f), Vector3(0.5f));
  v.sampling = toUnit * v.lightViewProjection;
  return v;
}

bool CastsShadow(const MeshRenderer& renderer) {
  if (!renderer.mesh || renderer.mesh->indices.empty()) return false;
  if (!renderer.material) return true;
  return !renderer.material->unlit && renderer.material->color.a > 0.95f;
}

bool NearSphere(const Bounds& bounds, const Vector3& centre, float radius) {
  const Vector3 closest = glm::clamp(centre, bounds.min, bounds.max);
  return glm::dot(closest - centre, closest - centre) <= radius * radius;
}

bool DrawShadowMap(Renderer::State& s, const RenderWorld& world, Renderer::FrameStats& stats,
                   const Vector3& sunDirection, const Vector3& eye, const ShadowLevel& level, ShadowView& view) {
  const gl::Api& gl = s.gl;
  if (!s.EnsureShadowMap(level.size)) return false;
  view = SunView(sunDirection, eye, level);
  gl.glBindFramebuffer(GL_FRAMEBUFFER, s.shadowMap.framebuffer);
  gl.glViewport(0, 0, level.size, level.size);
  gl.glDisable(GL_SCISSOR_TEST);
  gl.glDisable(GL_BLEND);
  gl.glEnable(GL_DEPTH_TEST);
  gl.glDepthFunc(GL_LEQUAL);
  gl.glDepthMask(GL_TRUE);
  gl.glClear(GL_DEPTH_BUFFER_BIT);
  gl.glUseProgram(s.shadow.id);
  gl.glUniformMatrix4fv(s.shadow.lightViewProjection, 1, GL_FALSE, glm::value_ptr(view.lightViewProjection));
  // Casters reach into the sphere from up the sun's rays as well.
  const float reach = level.radius + kCasterHeadroomUnits;
  for (const MeshRenderer* renderer : world.renderers()) {
    if (!CastsShadow(*renderer) || !NearSphere(renderer->worldBounds(), eye, reach)) continue;
    const Matrix4 model = renderer->transform().localToWorldMatrix();
    gl.glUniformMatrix4fv(s.shadow.model, 1, GL_FALSE, glm::value_ptr(model));
    const Renderer::State::GpuMesh& mesh = s.MeshFor(renderer->mesh);
    gl.glBindVertexArray(mesh.vao);
    gl.glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += mesh.indexCount / 3;
  }
  gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
  gl.glEnable(GL_BLEND);
  return true;
}

void DrawSky(Renderer::State& s, const RenderSettings& settings, double timeSeconds, Renderer::FrameStats& stats,
             const Camera& camera, const Matrix4& viewProjection, const Vector3& sunDirection,
             const Vector3& sunColor) {
  const gl::Api& gl = s.gl;
  gl.glUseProgram(s.sky.id);
  const Matrix4 inverse = glm::inverse(viewProjection);
  const Vector3 eye = camera.transform().position();
  gl.glUniformMatrix4fv(s.sky.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
  gl.glUniform3fv(s.sky.cameraPosition, 1, glm::value_ptr(eye));
  gl.glUniform3fv(s.sky.horizon, 1, glm::value_ptr(Rgb(settings.skyColor)));
  gl.glUniform3fv(s.sky.zenith, 1, glm::value_ptr(Rgb(*settings.skyZenithColor)));
  gl.glUniform3fv(s.sky.sunDirection, 1, glm::value_ptr(sunDirection));
  gl.glUniform3fv(s.sky.sunColor, 1, glm::value_ptr(sunColor));
  gl.glUniform1f(s.sky.clouds, settings.quality == RenderQuality::Low ? 0.0f : settings.cloudCover);
  gl.glUniform1f(s.sky.time, static_cast<float>(std::fmod(timeSeconds, 10000.0)));
  gl.glUniform1i(s.sky.linear, settings.linearLighting ? 1 : 0);
  gl.glDepthMask(GL_FALSE);
  gl.glDisable(GL_DEPTH_TEST);
  gl.glBindVertexArray(s.uiVao);
  gl.glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  ++stats.triangles;
  gl.glEnable(GL_DEPTH_TEST);
  gl.glDepthMask(GL_TRUE);
}

}  // namespace

void Renderer::DrawScene(int width, int height) {
  State& s = *state_;
  const gl::Api& gl = s.gl;
  const RenderWorld& world = RenderWorld::Of(engine_);
  const RenderSettings& settings = world.settings;
  gl.glDisable(GL_SCISSOR_TEST);
  gl.glViewport(0, 0, width, height);
  const Color sky = settings.skyColor;
  gl.glClearColor(sky.r, sky.g, sky.b, 1.0f);
  gl.glDepthMask(GL_TRUE);
  gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  gl.glEnable(GL_DEPTH_TEST);
  gl.glDepthFunc(GL_LEQUAL);
  gl.glDisable(GL_CULL_FACE);
  gl.glEnable(GL_BLEND);
  gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const ShadowLevel shadowLevel = ShadowLevelOf(settings.quality);
  const bool low = settings.quality == RenderQuality::Low;
  for (const Camera* camera : world.cameras()) {
    const Vector3 eye = camera->transform().position();
    const SceneLights lights = ChooseLights(world, eye);
    // The shadow is drawn for the cameras that clear to the sky (the world's
    // views), not for overlays drawn on top of them.
    ShadowView shadow;
    const bool shadowed = shadowLevel.size > 0 && lights.hasSun && camera->clearFlags == CameraClearFlags::Sky &&
                          DrawShadowMap(s, world, frameStats_, lights.sunDirection, eye, shadowLevel, shadow);

    const Rect r = camera->pixelRect();
    gl.glViewport(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.width),
                  static_cast<GLsizei>(r.height));
    gl.glEnable(GL_SCISSOR_TEST);
    gl.glScissor(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.width),
                 static_cast<GLsizei>(r.height));
    Clear(gl, *camera, settings);
    const Matrix4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
    // The low level keeps today's cost: the flat clear colour instead of the sky.
    if (camera->clearFlags == CameraClearFlags::Sky && settings.skyZenithColor && !low) {
      DrawSky(s, settings, engine_.time().timeAsDouble(), frameStats_, *camera, viewProjection, lights.sunDirection,
              lights.sunColor);
    }

    gl.glUseProgram(s.mesh.id);
    gl.glUniform1i(s.mesh.texture, 0);
    gl.glUniform1i(s.mesh.normalMap, 1);
    gl.glUniform1i(s.mesh.shadowMap, 2);
    gl.glUniformMatrix4fv(s.mesh.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    gl.glUniform3fv(s.mesh.cameraPosition, 1, glm::value_ptr(eye));
    gl.glUniform3fv(s.mesh.ambient, 1, glm::value_ptr(Rgb(settings.ambientColor)));
    gl.glUniform3fv(s.mesh.groundAmbient, 1,
                    glm::value_ptr(Rgb(settings.groundAmbientColor.value_or(settings.ambientColor))));
    gl.glUniform3fv(s.mesh.fogColor, 1, glm::value_ptr(Rgb(settings.fogColor)));
    gl.glUniform1f(s.mesh.fogDensity, settings.fogDensity);
    gl.glUniform1i(s.mesh.linear, settings.linearLighting ? 1 : 0);
    gl.glUniform3fv(s.mesh.sunDirection, 1, glm::value_ptr(lights.sunDirection));
    gl.glUniform3fv(s.mesh.sunColor, 1, glm::value_ptr(lights.sunColor));
    gl.glUniform1i(s.mesh.pointCount, lights.pointCount);
    if (lights.pointCount > 0) {
      gl.glUniform3fv(s.mesh.pointPosition, lights.pointCount, glm::value_ptr(lights.pointPosition[0]));
      gl.glUniform3fv(s.mesh.pointColor, lights.pointCount, glm::value_ptr(lights.pointColor[0]));
      gl.glUniform1fv(s.mesh.pointRange, lights.pointCount, lights.pointRange);
    }
    gl.glUniform1f(s.mesh.shadowStrength, shadowed ? 1.0f : 0.0f);
    if (shadowed) {
      gl.glUniformMatrix4fv(s.mesh.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadow.sampling));
      gl.glUniform1f(s.mesh.shadowTexel, 1.0f / static_cast<float>(shadowLevel.size));
      gl.glUniform1f(s.mesh.shadowBias, shadow.texelUnits / shadow.depthRangeUnits);
      gl.glUniform1f(s.mesh.shadowNormalOffset, shadow.texelUnits * 1.5f);
      gl.glUniform1i(s.mesh.shadowTaps, shadowLevel.taps);
    }
    // The shadow sampler always has a depth texture to read, even when unused.
    if (s.shadowMap.depth != 0 || s.EnsureShadowMap(1)) {
      gl.glActiveTexture(GL_TEXTURE2);
      gl.glBindTexture(GL_TEXTURE_2D, s.shadowMap.depth);
    }
    for (const MeshRenderer* renderer : world.renderers()) {
      if (!renderer->mesh || renderer->mesh->indices.empty() || !camera->ShouldDraw(*renderer)) continue;
      static const Material kDefault;
      const Material& material = renderer->material ? *renderer->material : kDefault;
      const Matrix4 model = renderer->transform().localToWorldMatrix();
      const Matrix4 normalMatrix = glm::transpose(glm::inverse(model));
      gl.glUniformMatrix4fv(s.mesh.model, 1, GL_FALSE, glm::value_ptr(model));
      gl.glUniformMatrix4fv(s.mesh.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
      const float color[4] = {material.color.r, material.color.g, material.color.b, material.color.a};
      gl.glUniform4fv(s.mesh.color, 1, color);
      gl.glUniform1i(s.mesh.unlit, material.unlit ? 1 : 0);
      // The low level draws the scenery's surfaces in their colour alone: filtering
      // their pictures is most of what the medium level costs a software renderer.
      const bool pictured = material.mainTexture && !(low && material.worldRepeatUnits > 0.0f);
      gl.glUniform1i(s.mesh.hasTexture, pictured ? 1 : 0);
      gl.glUniform1f(s.mesh.repeatUnits, pictured ? material.worldRepeatUnits : 0.0f);
      gl.glUniform1i(s.mesh.hasNormalMap, material.normalMap ? 1 : 0);
      gl.glActiveTexture(GL_TEXTURE1);
      gl.glBindTexture(GL_TEXTURE_2D, s.TextureFor(material.normalMap));
      gl.glActiveTexture(GL_TEXTURE0);
      gl.glBindTexture(GL_TEXTURE_2D, s.TextureFor(pictured ? material.mainTexture : nullptr));
      const State::GpuMesh& mesh = s.MeshFor(renderer->mesh);
      gl.glBindVertexArray(mesh.vao);
      gl.glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
      ++frameStats_.drawCalls;
      frameStats_.triangles += mesh.indexCount / 3;
    }
  }
  gl.glBindVertexArray(0);
  gl.glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
