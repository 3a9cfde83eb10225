#pragma once
// The runtime's side of scene loading: the queue of staged scenes.

#include "platform/scene/scene.h"

namespace pf::detail {

// Carries out the queued loads in request order (end of frame).
void ProcessQueuedLoads();
// Forgets the active scene, queue and subscriptions (a new runtime).
void ResetScenes();
// True once any requested load failed (the headless runner's exit code).
bool AnySceneLoadFailed();

}  // namespace pf::detail
