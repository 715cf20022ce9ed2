// The client's link to vantorq-services when --services is given: the time
// request, sign-in (which loads the cloud profile) and the house ads at start;
// at the end, the requests still under way are finished, the leader points are
// posted and the leaderboard's top entries are printed.
#pragma once

#include "ClientOptions.h"

namespace engine {
class Engine;
}

void StartOnline(engine::Engine& engine, const ClientOptions& options);
// Returns once every request has completed (or after a bounded wait).
void FinishOnline(engine::Engine& engine);
