// The GLSL sources of engine/render/shaders, compiled into the program by the
// build (ShaderSources.cpp is generated from the files).
#pragma once

namespace engine::shaders {

extern const char* const kMeshVert;
extern const char* const kMeshFrag;
extern const char* const kUiVert;
extern const char* const kUiFrag;

}  // namespace engine::shaders
