// A component that writes every hook it receives into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace testing_support {

using Journal = std::vector<std::string>;

// Appends one line per engine hook to a journal that the caller owns, as label, dot and hook name,
// such as "a.Awake". Recorders can share a journal, so its order shows how their hooks interleave.
// The journal must outlive the component, because OnDisable and OnDestroy write to it too.
class Recorder : public engine::Component {
 public:
  Recorder(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const std::string& what) { journal_->push_back(label_ + "." + what); }

 private:
  Journal* journal_;
  std::string label_;
};

}  // namespace testing_support
