// The order of one engine frame. Engine::Frame runs exactly these stages, in this
// order; tests/engine/core checks it.
//
//  1. Time advances by the frame time (clamped to 1/3 s); the frame count grows.
//  2. A scene load requested earlier is carried out: the old scene's objects are
//     destroyed (not the persistent ones), the new scene is built, its objects
//     are awoken and enabled, and the scene-loaded listeners run.
//  3. Start runs on every component added before this frame began (and enabled).
//  4. Physics steps of 0.02 s run as many as are due. Each: FixedUpdate on every
//     started component, then the PhysicsStep hooks (world step, then trigger and
//     collision notifications).
//  5. The NetworkDispatch hooks deliver the network client's queued callbacks.
//  6. Update on every started, enabled and active component.
//  7. Scheduled calls that are due, then routines waiting for the next frame or
//     for seconds.
//  8. LateUpdate.
//  9. The FrameComplete hooks see the finished state of the frame: every
//     Update and LateUpdate has run, nothing is drawn yet (the network client
//     streams the state of the views it owns here, so a stream message carries
//     the frame in which it is sent).
// 10. The Render hooks draw the frame.
// 11. Routines waiting for the end of the frame.
// 12. Deferred destruction: objects and components whose Destroy is due get
//     OnDisable and OnDestroy and are freed; their handles read as none.
//
// The object tree never changes under a traversal: each stage walks a snapshot,
// components added during a stage join the next frame, and nothing is freed
// before stage 12.
#pragma once

namespace engine {

enum class FrameStage {
  PhysicsStep,      // inside each fixed step, after FixedUpdate
  NetworkDispatch,  // before Update
  FrameComplete,    // after LateUpdate, before Render
  Render,           // after FrameComplete
};

}  // namespace engine
