// The heads-up display while the link to the room server is lost and won back,
// over the loopback network: the client library holds the room and reconnects by
// itself; the player reads that on the screen instead of a frozen match.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "net/client/NetClient.h"
#include "tests/support/MatchRoom.h"
#include "ui/RoomUI.h"

using HudConnection = MatchRoom;

TEST_F(HudConnection, ALostLinkShowsReconnectingUntilTheRoomIsBack) {
  MatchPeer& a = Join("A", Settings("FFA"));
  MatchPeer& b = Join("B", Settings("FFA"));
  RunFor(0.5);
  ASSERT_NE(a.rc->gameObject().GetComponent<RoomUI>(), nullptr);
  const engine::Text& line = *a.rc->gameObject().GetComponent<RoomUI>()->connectionText;
  EXPECT_EQ(line.text, "");

  network.SetLinkDown("A", true);
  ASSERT_TRUE(RunUntil([&] { return a.client->state() == net::ClientState::Reconnecting; }, 20.0));
  Step();
  EXPECT_EQ(line.text, "CONNECTION LOST - RECONNECTING...");
  EXPECT_EQ(b.rc->gameObject().GetComponent<RoomUI>()->connectionText->text, "")
      << "only the player who lost the link is told";

  network.SetLinkDown("A", false);
  ASSERT_TRUE(RunUntil([&] { return a.client->state() == net::ClientState::Connected && a.client->inRoom(); }, 20.0));
  Step();
  EXPECT_EQ(line.text, "");
}
