// What an open of the cloud saved game is for. Each open carries its own kind,
// so a load and a save issued close together each do their own work.
#pragma once

enum class SavedGameKind { Load, Save };
