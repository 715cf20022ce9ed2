// Renderer: the interface over the scene, batch by batch.
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/internal/RendererState.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Renderer::DrawUi(int width, int height) {
  UiSystem* ui = engine_.FindSubsystem<UiSystem>();
  if (ui == nullptr) return;
  State& s = *state_;
  const gl::Api& gl = s.gl;
  s.uiList.Clear();
  ui->BuildDrawList(s.uiList);
  if (s.uiList.vertices.empty()) return;

  gl.glViewport(0, 0, width, height);
  gl.glDisable(GL_DEPTH_TEST);
  gl.glDepthMask(GL_FALSE);
  gl.glEnable(GL_BLEND);
  gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl.glUseProgram(s.ui.id);
  gl.glUniform2f(s.ui.screenSize, static_cast<float>(width), static_cast<float>(height));
  gl.glUniform1i(s.ui.texture, 0);
  gl.glActiveTexture(GL_TEXTURE0);
  gl.glBindVertexArray(s.uiVao);
  gl.glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
  gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.uiList.vertices.size() * sizeof(UiVertex)),
                  s.uiList.vertices.data(), GL_STREAM_DRAW);
  for (const UiBatch& batch : s.uiList.batches) {
    if (batch.clipped) {
      gl.glEnable(GL_SCISSOR_TEST);
      const auto x0 = static_cast<GLint>(std::floor(batch.clip.x));
      const auto y0 = static_cast<GLint>(std::floor(batch.clip.y));
      gl.glScissor(x0, y0, static_cast<GLsizei>(std::ceil(batch.clip.xMax())) - x0,
                   static_cast<GLsizei>(std::ceil(batch.clip.yMax())) - y0);
    } else {
      gl.glDisable(GL_SCISSOR_TEST);
    }
    gl.glBindTexture(GL_TEXTURE_2D, s.TextureFor(batch.texture));
    gl.glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
  }
  gl.glDisable(GL_SCISSOR_TEST);
  gl.glBindVertexArray(0);
  gl.glDepthMask(GL_TRUE);
}

}  // namespace engine
