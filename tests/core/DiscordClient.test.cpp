/*
 * Checks how presence updates are built, sent and logged. The record is tested as plain data,
 * while the connection test talks to a fake peer in a temporary directory. The client is shared by
 * the whole process, so repeated initialize() calls must reuse it until shutdown() or the end of
 * the game stops it.
 */
#include "core/DiscordClient.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/FakePresencePeer.h"
#include "support/HeadlessGame.h"
#include "support/TraceCapture.h"

using testsupport::eventually;

using testsupport::TraceCapture;

TEST(DiscordClient, PresenceRecordTimestamps) {
  const double T = 1767225600123.0;  // ms
  struct Case {
    bool hasStart;
    std::optional<double> end;
    std::int64_t start, endSeconds;
  };
  // Times arrive in milliseconds and leave as whole seconds. With a start, the end is a duration
  // counted from now: 1767225600123 + 90000 gives 1767225690. An end of zero or NaN gives 0, the
  // same as no end.
  const Case cases[] = {
      {true, 90000.0, 1767225600, 1767225690},
      {false, std::nullopt, 0, 0},
      {true, std::nullopt, 1767225600, 0},
      {false, 2208988800999.0, 0, 2208988800},  // an end alone counts from 1970; 2040 needs 64 bits
      {true, 0.0, 1767225600, 0},
      {true, NAN, 1767225600, 0},
  };
  for (const Case& c : cases) {
    const auto record = DiscordClient::presenceRecord("Bopeebo", std::nullopt, std::nullopt, c.hasStart, c.end, T);
    EXPECT_EQ(record.startTimestamp, c.start);
    EXPECT_EQ(record.endTimestamp, c.endSeconds);
    EXPECT_EQ(record.largeImageKey, "icon");
    EXPECT_EQ(record.largeImageText, "bopple");
    EXPECT_FALSE(record.smallImageKey.has_value());
  }
  const auto withIcon = DiscordClient::presenceRecord("a", "b", std::string("dad"), false, std::nullopt, T);
  EXPECT_EQ(withIcon.state, "b");
  EXPECT_EQ(withIcon.smallImageKey, "dad");
}

TEST(DiscordClient, StartsOneClientPerProcessAndGreetsFromTheMenus) {
  testsupport::TempDir dir;
  testsupport::FakePresencePeer peer(dir.path());
  TraceCapture trace;
  // The id and directory are statics, set before initialize() so that the client connects to the
  // fake peer.
  DiscordClient::clientID = "123456789012345678";
  DiscordClient::ipcDirectory = dir.path().string();

  for (int visit = 0; visit < 3; ++visit) DiscordClient::initialize();
  // Each visit logs that it is initialized, but only the first one starts a client.
  EXPECT_EQ(trace.count("Discord Client starting..."), 1);
  EXPECT_EQ(trace.count("Discord Client initialized"), 3);

  // Activities reach the peer with a delay, so the test polls for them. The assertion also stops
  // the test before it would index an empty list.
  ASSERT_TRUE(eventually([&] { return !peer.activities().empty(); }));
  const auto menus = peer.activities()[0]["args"]["activity"];
  EXPECT_EQ(menus["details"], "In the Menus");
  EXPECT_FALSE(menus.contains("state"));
  EXPECT_FALSE(menus.contains("timestamps"));

  DiscordClient::changePresence("Dad Battle", std::string("Hard"), std::string("dad"), false, 2208988800000.0);
  ASSERT_TRUE(eventually([&] { return peer.activities().size() == 2; }));
  const auto playing = peer.activities()[1]["args"]["activity"];
  EXPECT_EQ(playing["details"], "Dad Battle");
  // The end is past 2147483647, the largest signed 32-bit value, so it must travel as a 64-bit
  // number.
  EXPECT_EQ(playing["timestamps"]["end"].get<std::int64_t>(), 2208988800LL);
  EXPECT_EQ(peer.connections(), 1);

  DiscordClient::shutdown();
  EXPECT_FALSE(DiscordClient::isRunning());
  DiscordClient::changePresence("after shutdown", std::nullopt);  // dropped, no crash
}

TEST(DiscordClient, LogsErrorsAndDisconnects) {
  TraceCapture trace;
  DiscordClient::onError(4000, "Invalid Client ID");
  DiscordClient::onDisconnected(1, "Pipe closed");
  EXPECT_EQ(trace.count("Error! 4000 : Invalid Client ID"), 1);
  EXPECT_EQ(trace.count("Disconnected! 1 : Pipe closed"), 1);
}

// No peer listens in this directory, so isRunning() is true even without a connection. Letting go
// of the game must stop the client with no explicit shutdown() call.
TEST(DiscordClient, TheGamesExitShutsTheClientDown) {
  testsupport::TempDir dir;
  DiscordClient::clientID = "123456789012345678";
  DiscordClient::ipcDirectory = dir.path().string();
  testsupport::HeadlessGame headless([] { return std::make_shared<fw::State>(); });
  DiscordClient::initialize();
  DiscordClient::initialize();
  EXPECT_TRUE(DiscordClient::isRunning());
  headless.game.reset();
  EXPECT_FALSE(DiscordClient::isRunning());
}
