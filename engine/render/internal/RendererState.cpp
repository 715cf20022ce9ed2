// Uploads of meshes and textures, redone when their revision changes.
#include "engine/render/internal/RendererState.h"

namespace engine {

const Renderer::State::GpuMesh& Renderer::State::MeshFor(const std::shared_ptr<Mesh>& source) {
  GpuMesh& m = meshes[source.get()];
  if (m.vao != 0 && !m.source.expired() && m.revision == source->revision()) return m;
  if (m.vao == 0) {
    gl.glGenVertexArrays(1, &m.vao);
    gl.glGenBuffers(1, &m.vbo);
    gl.glGenBuffers(1, &m.ibo);
  }
  m.source = source;
  m.revision = source->revision();
  m.indexCount = static_cast<GLsizei>(source->indices.size());
  gl.glBindVertexArray(m.vao);
  gl.glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(source->vertices.size() * sizeof(MeshVertex)),
                  source->vertices.data(), GL_STATIC_DRAW);
  gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(source->indices.size() * sizeof(uint32_t)),
                  source->indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  gl.glEnableVertexAttribArray(0);
  gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  gl.glEnableVertexAttribArray(1);
  gl.glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  gl.glEnableVertexAttribArray(2);
  gl.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  gl.glBindVertexArray(0);
  return m;
}

GLuint Renderer::State::TextureFor(const std::shared_ptr<Texture>& source) {
  if (!source) return whiteTexture;
  GpuTexture& t = textures[source.get()];
  if (t.id != 0 && !t.source.expired() && t.revision == source->revision()) return t.id;
  if (t.id == 0) gl.glGenTextures(1, &t.id);
  t.source = source;
  t.revision = source->revision();
  gl.glBindTexture(GL_TEXTURE_2D, t.id);
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, source->width(), source->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  source->data().data());
  const GLint filter = source->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  const GLint wrap = source->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  GLint minFilter = filter;
  if (source->mipmaps) {
    gl.glGenerateMipmap(GL_TEXTURE_2D);
    minFilter = source->filterMode == FilterMode::Point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
  }
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return t.id;
}

bool Renderer::State::EnsureShadowMap(int size) {
  if (shadowMap.size == size && shadowMap.framebuffer != 0) return true;
  if (shadowMap.framebuffer == 0) {
    gl.glGenFramebuffers(1, &shadowMap.framebuffer);
    gl.glGenTextures(1, &shadowMap.depth);
  }
  shadowMap.size = size;
  gl.glBindTexture(GL_TEXTURE_2D, shadowMap.depth);
  gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl.glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.framebuffer);
  gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap.depth, 0);
  const GLenum none = GL_NONE;
  gl.glDrawBuffers(1, &none);
  gl.glReadBuffer(GL_NONE);
  const bool complete = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
  gl.glReadBuffer(GL_BACK);
  return complete;
}

}  // namespace engine
