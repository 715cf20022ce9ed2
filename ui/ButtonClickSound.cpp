// ButtonClickSound: the interface's button ticks.
#include "ui/ButtonClickSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"

void ButtonClickSound::Start() {
  if (!clickSound) clickSound = engine::ClipSynth::Click();
  clicked_ = engine::UiSystem::Of(engine()).buttonClicked.Subscribe([this] {
    auto* source = gameObject().GetComponent<engine::AudioSource>();
    if (source != nullptr && source->isActiveAndEnabled()) source->PlayOneShot(clickSound);
  });
}

void AddButtonClickSound(engine::Engine& engine) {
  engine::GameObject* object = engine.CreateObject("ButtonClickSound");
  object->AddComponent<engine::AudioSource>();
  object->AddComponent<ButtonClickSound>();
}
