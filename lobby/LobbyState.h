// LobbyState: what the lobby has chosen and shows: the room browser's counts and
// rows, the room-creation choices, the join under way, the region, the nickname,
// the politicians on offer and the leader-points text. Written by ConnectMenu only;
// everybody else reads it through ConnectMenu::state(). Frame thread only.
#pragma once

#include <string>
#include <vector>

namespace net {
struct RoomInfo;  // net/protocol/Messages.h; complete wherever a room entry is read
}

struct LobbyState {
  // Room browser.
  int totalPlayers = 0;                       // on the region's server, at the last refresh
  int totalRooms = 0;                         // in the region's room list, at the last refresh
  bool refreshingRooms = false;               // a refresh of the room list is under way
  std::vector<net::RoomInfo> availableRooms;  // as shown (lobby/RoomListRules.h orders them)
  int selectedRoom = -1;                      // the row last clicked; -1 none
  int currentPing = -1;                       // milliseconds; -1 until measured
  // Region.
  bool isRegionSelected = false;
  std::string region = "eu";  // the chosen region's code, used while regionNr is not 0
  int regionNr = 0;           // the region button pressed; 0: the best region
  // Room creation: indices into the lobby's choices (lobby/LobbyChoices.h).
  std::string roomName;           // proposed or typed
  std::vector<int> playerLimits;  // the selected map's player limits
  int selectedPlayerLimit = 0;
  int selectedGameMode = 0;  // into GameMode::kAll
  int selectedMap = 0;       // into ConnectMenu::availableMaps
  int selectedKillLimit = 1;
  // A join or creation the lobby asked for is under way: the connecting message shows.
  bool loadingMap = false;
  std::string playerName;  // the nickname sent with every join
  // Practice against bots: indices into the practice window's choices.
  int practiceMap = 0;         // into ConnectMenu::availableMaps
  int practiceMode = 0;        // into GameMode::kAll
  int practiceDifficulty = 1;  // into LobbyChoices::kPracticeDifficulties
  int practiceBots = 3;        // 1 to LobbyChoices::kMaxPracticeBots
  // Leader shop and politicians.
  int currentLeaderShopPage = 0;
  std::vector<int> availableChar;  // the politicians one may pick
  std::string leaderPointText;     // what the leader-points label last showed
};
