// Template lookup.
#include "engine/core/TemplateRegistry.h"

namespace engine {

// Keeps builders in a map sorted by name; registering a name again replaces its builder.
void TemplateRegistry::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool TemplateRegistry::Has(std::string_view name) const { return builders_.find(name) != builders_.end(); }

// Null means an unknown name. Registering other templates leaves the pointer valid, since map
// nodes do not move.
const TemplateRegistry::Builder* TemplateRegistry::Find(std::string_view name) const {
  auto it = builders_.find(name);
  return it == builders_.end() ? nullptr : &it->second;
}

std::vector<std::string> TemplateRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, builder] : builders_) names.push_back(name);
  return names;
}

}  // namespace engine
