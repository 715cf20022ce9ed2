// Object templates: named builders of object trees, instantiated by name.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class GameObject;

class TemplateRegistry {
 public:
  // Builds the template's root object (with children and components) and returns it.
  using Builder = std::function<GameObject*(Engine&)>;

  void Register(std::string name, Builder builder);
  bool Has(std::string_view name) const;
  const Builder* Find(std::string_view name) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, Builder, std::less<>> builders_;
};

}  // namespace engine
