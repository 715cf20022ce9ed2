// The GLSL sources of engine/render/shaders, compiled into the program by the
// build (ShaderSources.cpp is generated from the files). The files carry no
// version line: WithVersionLine puts the one of the context in front at load.
#pragma once

#include <string>

#include "engine/render/GraphicsApi.h"

namespace engine::shaders {

extern const char* const kMeshVert;
extern const char* const kMeshFrag;
extern const char* const kSkyVert;
extern const char* const kSkyFrag;
extern const char* const kShadowVert;
extern const char* const kShadowFrag;
extern const char* const kUiVert;
extern const char* const kUiFrag;

// The source as the context compiles it: "#version 330 core" for desktop OpenGL,
// "#version 300 es" and the default precisions for OpenGL ES (api is OpenGl or
// OpenGlEs). Line numbers in the driver's messages stay those of the file.
std::string WithVersionLine(const char* source, GraphicsApi api);

}  // namespace engine::shaders
