// The audio layer as the game uses it: clips (procedural, ClipSynth), sources on
// scene objects, the listener and its global volume, the volume buses and the mixer subsystem.
//
//   AudioSystem::Install(engine, windowed ? AudioOutputKind::Device : AudioOutputKind::Null);
//   source->Stop(); source->clip = ClipSynth::Named("shot.rifle"); source->Play();
//   AudioListener::SetVolume(0.0f);  // the sound-off button
//   AudioSystem::SetBusVolume(AudioBus::Music, 0.5f);  // the music volume setting
#pragma once

#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutputKind.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
