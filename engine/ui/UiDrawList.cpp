// UiDrawList: quads appended into batches.
#include "engine/ui/UiDrawList.h"

namespace engine {

void UiDrawList::AddQuad(const std::shared_ptr<Texture>& texture, const Rect* clip, const Vector2 positions[4],
                         const Vector2 uvs[4], const Color& color) {
  const bool clipped = clip != nullptr;
  const bool sameBatch = !batches.empty() && batches.back().texture == texture && batches.back().clipped == clipped &&
                         (!clipped || batches.back().clip == *clip);
  if (!sameBatch) batches.push_back({texture, clipped, clipped ? *clip : Rect{}, vertices.size(), 0});
  static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
  for (int i : kOrder) vertices.push_back({positions[i], uvs[i], color});
  batches.back().count += 6;
}

}  // namespace engine
