// The renderer's test scene: coloured boxes and shapes under a sun and a lamp, with a
// mock interface of texts, plates and icons. The renderer test draws it in a window for
// some frames and writes the last one as a PNG; the game never shows it.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace vantorq {

// Builds the demo scene and its interface in an engine.
void BuildScreenshotScene(engine::Engine& engine);
// 0 when the file was written; 1 (with an error line) without a display or when
// the file cannot be written. frames below 1 count as 1.
int RunScreenshotDemo(const std::string& pngPath, int frames);

}  // namespace vantorq
