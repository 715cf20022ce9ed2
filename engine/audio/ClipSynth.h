// ClipSynth: every sound of the game made procedurally, so no sound files ship.
//
// Each generator is deterministic (the same call gives the same samples on every
// machine) and returns a new clip at 44100 Hz, normalised to its own level.
// Named() serves the same clips by name for data (weapon tables, templates) and
// caches them; it is thread-safe.
#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class ClipSynth {
 public:
  static constexpr int kSampleRate = 44100;

  enum class Gun { Rifle, Pistol, Shotgun, Sniper, MachineGun, Rocket, Knife };

  // A shot: a noise crack with a falling thump; Rocket is a launch whoosh, Knife a swish.
  static AudioClipPtr Shot(Gun gun);
  // Magazine out, magazine in and the bolt, spread over lengthSeconds.
  static AudioClipPtr Reload(float lengthSeconds = 2.0f);
  // Raising a weapon: a rustle and a click.
  static AudioClipPtr TakeIn();
  // A step on hard ground; variants differ slightly in pitch and grit.
  static AudioClipPtr Footstep(int variant);
  // A step on a metal rung.
  static AudioClipPtr LadderStep(int variant);
  static AudioClipPtr Jump();
  static AudioClipPtr Land();
  // A bullet hitting the listener's body.
  static AudioClipPtr Hit();
  // A blast with a long rumbling tail; variants differ in grain and length.
  static AudioClipPtr Explosion(int variant);
  // Round stings: a rising major arpeggio, a falling minor one.
  static AudioClipPtr WinSting();
  static AudioClipPtr LossSting();
  // Shop sounds: a short blip (ammunition), a register bell (a weapon), a reward chime.
  static AudioClipPtr Purchase();
  static AudioClipPtr CashRegister();
  static AudioClipPtr Reward();
  // A short shouted taunt: a synthetic voice on one or two vowels (4 variants).
  static AudioClipPtr Taunt(int variant);
  // An interface tick.
  static AudioClipPtr Click();
  // The shooter's confirmation that a shot landed: a dry tick, brighter and doubled
  // for a head hit; a kill rings a short two-note bell.
  static AudioClipPtr HitConfirm();
  static AudioClipPtr HeadHitConfirm();
  static AudioClipPtr KillConfirm();
  // The menu's music: a calm loop of 9.6 s (four bars of a slow pad, a bass and a
  // soft pulse) that ends where it begins, for a looping source. Not among the
  // named clips, which are the short sounds of the match.
  static AudioClipPtr MenuMusic();

  // By name: "shot.rifle", "shot.pistol", "shot.shotgun", "shot.sniper",
  // "shot.machinegun", "shot.rocket", "shot.knife", "reload", "reload.pistol",
  // "takein", "footstep.0".."footstep.3", "ladder.0".."ladder.3", "jump", "land",
  // "hit", "explosion.0".."explosion.2", "sting.win", "sting.loss", "purchase",
  // "cashregister", "reward", "taunt.0".."taunt.3", "click", "hit.confirm",
  // "hit.confirm.head", "kill.confirm". Unknown names give none and an error line.
  static AudioClipPtr Named(std::string_view name);
  static std::vector<std::string_view> Names();
};

}  // namespace engine
