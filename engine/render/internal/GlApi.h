// GlApi: the OpenGL entry points the renderer uses, loaded through SDL from the
// driver at run time (no link-time dependency on a GL library).
//
// The renderer speaks the part that desktop OpenGL 3.3 core and OpenGL ES 3.0
// share, so its names and constants come from the ES 3.0 header on every
// platform: a desktop-only call or format (glPolygonMode, glGetTexImage, GL_BGRA)
// does not compile. A desktop driver has each of these functions with the same
// signature, so the table loads from either context.
#pragma once

#include <GLES3/gl3.h>

namespace engine::gl {

// The function table, one entry per function: X(name). One per line by hand: the
// formatter does not settle on one layout of a macro list this long.
// clang-format off
#define VANTORQ_GL_FUNCTIONS(X) \
  X(glActiveTexture)            \
  X(glAttachShader)             \
  X(glBindBuffer)               \
  X(glBindTexture)              \
  X(glBindVertexArray)          \
  X(glBlendFunc)                \
  X(glBufferData)               \
  X(glClear)                    \
  X(glClearColor)               \
  X(glCompileShader)            \
  X(glCreateProgram)            \
  X(glCreateShader)             \
  X(glDeleteBuffers)            \
  X(glDeleteProgram)            \
  X(glDeleteShader)             \
  X(glDeleteTextures)           \
  X(glDeleteVertexArrays)       \
  X(glDepthFunc)                \
  X(glDepthMask)                \
  X(glDisable)                  \
  X(glDrawArrays)               \
  X(glDrawElements)             \
  X(glEnable)                   \
  X(glEnableVertexAttribArray)  \
  X(glFinish)                   \
  X(glBindFramebuffer)          \
  X(glCheckFramebufferStatus)   \
  X(glDeleteFramebuffers)       \
  X(glDrawBuffers)              \
  X(glFramebufferTexture2D)     \
  X(glGenFramebuffers)          \
  X(glGenerateMipmap)           \
  X(glGenBuffers)               \
  X(glGenTextures)              \
  X(glGenVertexArrays)          \
  X(glGetError)                 \
  X(glGetProgramInfoLog)        \
  X(glGetProgramiv)             \
  X(glGetShaderInfoLog)         \
  X(glGetShaderiv)              \
  X(glGetString)                \
  X(glGetUniformLocation)       \
  X(glLinkProgram)              \
  X(glPixelStorei)              \
  X(glReadPixels)               \
  X(glScissor)                  \
  X(glShaderSource)             \
  X(glTexImage2D)               \
  X(glTexParameteri)            \
  X(glUniform1f)                \
  X(glUniform1fv)               \
  X(glUniform1i)                \
  X(glUniform2f)                \
  X(glUniform3fv)               \
  X(glUniform4fv)               \
  X(glUniformMatrix4fv)         \
  X(glUseProgram)               \
  X(glVertexAttribPointer)      \
  X(glViewport)                 \
  X(glReadBuffer)
// clang-format on

struct Api {
#define VANTORQ_GL_DECLARE(name) decltype(&::name) name = nullptr;
  VANTORQ_GL_FUNCTIONS(VANTORQ_GL_DECLARE)
#undef VANTORQ_GL_DECLARE

  // Needs a current context; false (with the missing name) when one is absent.
  bool Load(const char** missing);
};

}  // namespace engine::gl
