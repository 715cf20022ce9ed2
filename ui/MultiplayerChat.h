// The round result banner of the post-round phase (winner or draw and the seconds
// to the next round, a win or loss sound, the scoreboard opened for the phase),
// and the chat state the match controller reads; no chat input exists, so the
// state stays none.
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine
class RoomController;

class MultiplayerChat : public engine::Component {
 public:
  enum class ChatState { None = 0, Public = 1, Team = 2 };

  ChatState chatState = ChatState::None;
  engine::Handle<RoomController> rc;
  engine::Handle<engine::GameObject> banner;   // the banner object
  engine::Handle<engine::Text> winTextWidget;  // the banner's text widget
  // The banner's text and colour, as last shown (upper case).
  std::string winText;
  engine::Color winTextColor;
  bool showScoreOnce = true;
  engine::AudioClipPtr winSound;
  engine::AudioClipPtr lostSound;
  engine::Handle<engine::AudioSource> audioSourceTouse;

  void Start() override;
  void Update() override;

 private:
  void ShowBanner(const std::string& text, const engine::Color& color, const engine::AudioClipPtr& sound,
                  bool playsOnce);
  void HideBanner();
  engine::Routine DisableEnableShowCorebord(float howMuch);
};
