// Sound toggle.
#include "ui/MusicButton.h"

#include "engine/audio/AudioListener.h"

void MusicButton::ShowButtons() {
  const bool soundOff = engine::AudioListener::volume() == 0.0f;
  for (size_t i = 0; i < soundButtons.size(); ++i) {
    if (soundButtons[i]) soundButtons[i]->SetActive((i == 1) == soundOff);
  }
}

void MusicButton::OnMusicButtonClick() {
  engine::AudioListener::SetVolume(engine::AudioListener::volume() == 0.0f ? 1.0f : 0.0f);
}
