// Renderer: the scene, camera by camera.
#include <algorithm>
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

}  // namespace

void Renderer::DrawScene(int width, int height) {
  State& s = *state_;
  const gl::Api& gl = s.gl;
  const RenderWorld& world = RenderWorld::Of(engine_);
  gl.glDisable(GL_SCISSOR_TEST);
  gl.glViewport(0, 0, width, height);
  const Color sky = world.settings.skyColor;
  gl.glClearColor(sky.r, sky.g, sky.b, 1.0f);
  gl.glDepthMask(GL_TRUE);
  gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  gl.glEnable(GL_DEPTH_TEST);
  gl.glDepthFunc(GL_LEQUAL);
  gl.glDisable(GL_CULL_FACE);
  gl.glEnable(GL_BLEND);
  gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl.glUseProgram(s.mesh.id);
  gl.glUniform1i(s.mesh.texture, 0);
  gl.glUniform1i(s.mesh.normalMap, 1);
  for (const Camera* camera : world.cameras()) {
    const Rect r = camera->pixelRect();
    gl.glViewport(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.width),
                  static_cast<GLsizei>(r.height));
    gl.glEnable(GL_SCISSOR_TEST);
    gl.glScissor(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.width),
                 static_cast<GLsizei>(r.height));
    Clear(gl, *camera, world.settings);
    const Matrix4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
    gl.glUniformMatrix4fv(s.mesh.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    const Vector3 eye = camera->transform().position();
    gl.glUniform3fv(s.mesh.cameraPosition, 1, glm::value_ptr(eye));
    const SceneLights lights = ChooseLights(world, eye);
    gl.glUniform3fv(s.mesh.ambient, 1, glm::value_ptr(Rgb(world.settings.ambientColor)));
    gl.glUniform3fv(s.mesh.sunDirection, 1, glm::value_ptr(lights.sunDirection));
    gl.glUniform3fv(s.mesh.sunColor, 1, glm::value_ptr(lights.sunColor));
    gl.glUniform1i(s.mesh.pointCount, lights.pointCount);
    if (lights.pointCount > 0) {
      gl.glUniform3fv(s.mesh.pointPosition, lights.pointCount, glm::value_ptr(lights.pointPosition[0]));
      gl.glUniform3fv(s.mesh.pointColor, lights.pointCount, glm::value_ptr(lights.pointColor[0]));
      gl.glUniform1fv(s.mesh.pointRange, lights.pointCount, lights.pointRange);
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
      gl.glUniform1i(s.mesh.hasTexture, material.mainTexture ? 1 : 0);
      gl.glUniform1i(s.mesh.hasNormalMap, material.normalMap ? 1 : 0);
      gl.glActiveTexture(GL_TEXTURE1);
      gl.glBindTexture(GL_TEXTURE_2D, s.TextureFor(material.normalMap));
      gl.glActiveTexture(GL_TEXTURE0);
      gl.glBindTexture(GL_TEXTURE_2D, s.TextureFor(material.mainTexture));
      const State::GpuMesh& mesh = s.MeshFor(renderer->mesh);
      gl.glBindVertexArray(mesh.vao);
      gl.glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    }
  }
  gl.glBindVertexArray(0);
  gl.glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
