/*
 * Checks the rich-presence client on two levels: the functions that build frames, activity
 * commands and endpoint paths, and the client itself talking to a fake peer over a Unix socket.
 * The client calls its handlers on its own thread, so a Recorder collects the calls under a mutex
 * and the tests poll for results instead of expecting them straight after a call. The client tests
 * declare the folder first and the recorder before the client, so the client is destroyed while
 * the recorder its handlers point into is still alive.
 */
#include "platform/RichPresenceIpc.h"

#include <gtest/gtest.h>

#include <mutex>

#include "support/FakePresencePeer.h"

using nlohmann::json;
using platform::IpcOpcode;
using platform::PresenceActivity;
using platform::RichPresenceClient;
using testsupport::eventually;
using testsupport::FakePresencePeer;
using testsupport::TempDir;

namespace {

// Handler calls as the client thread makes them.
struct Recorder {
  // Guards the counters and lists below: the client thread writes them while the test thread
  // reads.
  std::mutex mutex;
  int ready = 0;
  std::vector<std::pair<int, std::string>> errors, disconnects;

  // The lambdas capture this, so the recorder must stay in place for as long as the client runs.
  // The error and disconnect lambdas have the same signature: swapping them would still compile
  // and only mix up the two lists.
  RichPresenceClient::Handlers handlers() {
    return {[this] {
              std::lock_guard lock(mutex);
              ++ready;
            },
            [this](int code, const std::string& message) {
              std::lock_guard lock(mutex);
              errors.emplace_back(code, message);
            },
            [this](int code, const std::string& message) {
              std::lock_guard lock(mutex);
              disconnects.emplace_back(code, message);
            }};
  }
  int readyCount() {
    std::lock_guard lock(mutex);
    return ready;
  }
  // Returns a copy made under the lock, so a test can index into it while the client thread goes
  // on appending.
  std::vector<std::pair<int, std::string>> disconnectList() {
    std::lock_guard lock(mutex);
    return disconnects;
  }
  std::vector<std::pair<int, std::string>> errorList() {
    std::lock_guard lock(mutex);
    return errors;
  }
};

// Short intervals keep several reconnects well within the five seconds that eventually() waits,
// and the directory is the one where the fake peer binds its socket.
RichPresenceClient::Options fastOptions(const TempDir& dir) {
  RichPresenceClient::Options options;
  options.applicationId = "123456789012345678";
  options.directory = dir.path().string();
  options.pollInterval = std::chrono::milliseconds(5);
  options.minReconnectDelay = std::chrono::milliseconds(10);
  options.maxReconnectDelay = std::chrono::milliseconds(40);
  return options;
}

// Only the details differ between calls, so the tests tell records apart by that field.
PresenceActivity song(const std::string& details) {
  PresenceActivity activity;
  activity.details = details;
  activity.state = "Acc: 100%";
  activity.largeImageKey = "icon";
  activity.largeImageText = "bopple";
  activity.smallImageKey = "dad";
  activity.startTimestamp = 1700000000;
  activity.endTimestamp = 2208988800;  // 2040: beyond a 32-bit signed number of seconds
  return activity;
}

}  // namespace

TEST(RichPresenceIpc, FramesAreLittleEndianOpcodeLengthAndPayload) {
  const std::string frame = platform::encodeIpcFrame(IpcOpcode::FRAME, "{}");
  // The explicit length is needed because the literal holds zero bytes; without it the string
  // would end after \x01. Four bytes of opcode, four of length and two of payload make 10.
  EXPECT_EQ(frame, std::string("\x01\x00\x00\x00\x02\x00\x00\x00{}", 10));
  // A length of 0x0102 (258) has two different non-zero bytes, so a wrong byte order would show:
  // little-endian gives 02 01 00 00.
  const std::string big = platform::encodeIpcFrame(IpcOpcode::PONG, std::string(0x0102, 'x'));
  EXPECT_EQ(big.substr(0, 8), std::string("\x04\x00\x00\x00\x02\x01\x00\x00", 8));
}

TEST(RichPresenceIpc, ActivityCommandCarriesTheRecordFields) {
  const json full = json::parse(platform::activityCommand(song("Bopeebo"), 4242, "7"));
  EXPECT_EQ(full["cmd"], "SET_ACTIVITY");
  EXPECT_EQ(full["nonce"], "7");
  EXPECT_EQ(full["args"]["pid"], 4242);
  const json& activity = full["args"]["activity"];
  EXPECT_EQ(activity["details"], "Bopeebo");
  EXPECT_EQ(activity["state"], "Acc: 100%");
  // Compares the whole object, so an unexpected extra key in the assets would fail as well.
  EXPECT_EQ(activity["assets"], json({{"large_image", "icon"}, {"large_text", "bopple"}, {"small_image", "dad"}}));
  EXPECT_EQ(activity["timestamps"]["start"].get<std::int64_t>(), 1700000000);
  EXPECT_EQ(activity["timestamps"]["end"].get<std::int64_t>(), 2208988800LL);
  EXPECT_EQ(activity["instance"], false);

  // Fields left unset must be missing from the command, not sent as empty strings or zeros.
  PresenceActivity menus;
  menus.details = "In the Menus";
  menus.largeImageKey = "icon";
  menus.largeImageText = "bopple";
  // Copies the activity out of the temporary that parse() returns; a reference would dangle after
  // this statement.
  const json minimal = json::parse(platform::activityCommand(menus, 1, "1"))["args"]["activity"];
  EXPECT_FALSE(minimal.contains("state"));
  EXPECT_FALSE(minimal.contains("timestamps"));
  EXPECT_FALSE(minimal["assets"].contains("small_image"));

  // The byte 0xFF never occurs in valid UTF-8, and nlohmann's dump() throws on such text by
  // default. The command must still come out as JSON that parses.
  menus.details = "bad \xff utf-8";
  EXPECT_NO_THROW(json::parse(platform::activityCommand(menus, 1, "1")));
}

TEST(RichPresenceIpc, EndpointsFollowTheRuntimeFolder) {
  // The trailing slash of the folder must not be doubled in the paths; the ten endpoints are
  // numbered 0 to 9.
  const auto endpoints = platform::ipcEndpoints("/run/user/1000/");
  ASSERT_EQ(endpoints.size(), 10u);
  EXPECT_EQ(endpoints.front(), "/run/user/1000/discord-ipc-0");
  EXPECT_EQ(endpoints.back(), "/run/user/1000/discord-ipc-9");
}

TEST(RichPresenceClient, HandshakesThenSendsTheLatestRecord) {
  TempDir dir;
  FakePresencePeer peer(dir.path());
  Recorder recorder;
  RichPresenceClient client(fastOptions(dir), recorder.handlers());
  client.start();
  // The peer records the handshake before it answers, so once ready has been reported the frame
  // list cannot be empty.
  ASSERT_TRUE(eventually([&] { return recorder.readyCount() == 1; }));
  const auto frames = peer.frames();
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames[0].opcode, 0u);
  EXPECT_EQ(frames[0].json, json({{"v", 1}, {"client_id", "123456789012345678"}}));

  client.setActivity(song("Fresh"));
  ASSERT_TRUE(eventually([&] { return peer.activities().size() == 1; }));
  const json sent = peer.activities().back();
  EXPECT_EQ(sent["args"]["pid"], platform::currentProcessId());
  EXPECT_EQ(sent["args"]["activity"]["details"], "Fresh");
  EXPECT_EQ(sent["args"]["activity"]["timestamps"]["end"].get<std::int64_t>(), 2208988800LL);
  client.stop();
  EXPECT_FALSE(client.running());
}

TEST(RichPresenceClient, WaitsQuietlyForAnAbsentPeer) {
  TempDir dir;
  Recorder recorder;
  RichPresenceClient client(fastOptions(dir), recorder.handlers());
  client.start();
  // Both records are set while nobody listens; the second replaces the first instead of queueing
  // behind it.
  client.setActivity(song("first"));
  client.setActivity(song("latest"));
  // A fixed sleep, since the test shows that nothing happens and there is no condition to wait
  // for. It is longer than the largest reconnect delay of 40 ms.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_FALSE(client.connected());
  EXPECT_EQ(recorder.readyCount(), 0);
  // A failed attempt to connect is not a disconnect, so no handler may have been called.
  EXPECT_TRUE(recorder.disconnectList().empty());

  // The peer starts later: the client finds it and sends only the latest record.
  FakePresencePeer peer(dir.path());
  ASSERT_TRUE(eventually([&] { return peer.activities().size() == 1; }));
  EXPECT_EQ(peer.activities()[0]["args"]["activity"]["details"], "latest");
  EXPECT_EQ(recorder.readyCount(), 1);
}

TEST(RichPresenceClient, ReconnectsWhenThePeerGoesAwayMidSong) {
  TempDir dir;
  FakePresencePeer peer(dir.path());
  Recorder recorder;
  RichPresenceClient client(fastOptions(dir), recorder.handlers());
  client.start();
  ASSERT_TRUE(eventually([&] { return recorder.readyCount() == 1; }));
  client.setActivity(song("verse"));
  // Waits until "verse" has arrived, so that the drop below cannot overtake it and the later count
  // of two is exact.
  ASSERT_TRUE(eventually([&] { return peer.activities().size() == 1; }));

  peer.dropConnection();
  ASSERT_TRUE(eventually([&] { return !recorder.disconnectList().empty(); }));
  EXPECT_EQ(recorder.disconnectList()[0], std::make_pair(RichPresenceClient::PIPE_CLOSED, std::string("Pipe closed")));
  // A second ready means a full new handshake, not just a reopened socket.
  ASSERT_TRUE(eventually([&] { return recorder.readyCount() == 2; }));
  EXPECT_EQ(peer.connections(), 2);
  client.setActivity(song("chorus"));
  ASSERT_TRUE(eventually([&] { return peer.activities().size() == 2; }));
  // If "verse" were sent again on reconnecting, ahead of "chorus", it would take index 1 and this
  // check would fail.
  EXPECT_EQ(peer.activities()[1]["args"]["activity"]["details"], "chorus");
}

TEST(RichPresenceClient, ReportsThePeersCloseErrorAndPing) {
  TempDir dir;
  {
    // The inner block ends this peer and its client before the next peer binds the same socket
    // path.
    FakePresencePeer refusing(dir.path(), FakePresencePeer::Greeting::REFUSE);
    Recorder recorder;
    RichPresenceClient client(fastOptions(dir), recorder.handlers());
    client.start();
    ASSERT_TRUE(eventually([&] { return !recorder.disconnectList().empty(); }));
    // The code and message come from the peer's close frame, although the peer also closes the
    // socket right after it. Only the first entry is checked, as a client that retries may be
    // refused again.
    EXPECT_EQ(recorder.disconnectList()[0], std::make_pair(4000, std::string("Invalid Client ID")));
    EXPECT_EQ(recorder.readyCount(), 0);
  }
  FakePresencePeer peer(dir.path());
  Recorder recorder;
  RichPresenceClient client(fastOptions(dir), recorder.handlers());
  client.start();
  ASSERT_TRUE(eventually([&] { return recorder.readyCount() == 1; }));
  // The ping must come back as opcode 4 with the same payload.
  peer.send(IpcOpcode::PING, json{{"n", 5}});
  ASSERT_TRUE(eventually([&] {
    for (const auto& frame : peer.frames())
      if (frame.opcode == 4 && frame.json == json{{"n", 5}}) return true;
    return false;
  }));
  // An error reply goes to the error handler with the code and message from its data, and the
  // connection stays up.
  peer.send(IpcOpcode::FRAME,
            json{{"cmd", "SET_ACTIVITY"}, {"evt", "ERROR"}, {"data", {{"code", 4002}, {"message", "bad"}}}});
  ASSERT_TRUE(eventually([&] { return !recorder.errorList().empty(); }));
  EXPECT_EQ(recorder.errorList()[0], std::make_pair(4002, std::string("bad")));
  EXPECT_TRUE(client.connected());
}

TEST(RichPresenceClient, DropsAPeerThatSendsAnOversizedFrame) {
  TempDir dir;
  FakePresencePeer peer(dir.path());
  Recorder recorder;
  RichPresenceClient client(fastOptions(dir), recorder.handlers());
  client.start();
  ASSERT_TRUE(eventually([&] { return recorder.readyCount() == 1; }));
  // The JSON around the string adds 11 bytes, so the payload is just over the limit.
  peer.send(IpcOpcode::FRAME, json{{"blob", std::string(platform::MAX_IPC_PAYLOAD, 'x')}});
  ASSERT_TRUE(eventually([&] { return !recorder.disconnectList().empty(); }));
  EXPECT_EQ(recorder.disconnectList()[0].first, RichPresenceClient::READ_CORRUPT);
}

TEST(RichPresenceClient, StaysIdleWithoutAnApplicationId) {
  TempDir dir;
  FakePresencePeer peer(dir.path());
  Recorder recorder;
  auto options = fastOptions(dir);
  options.applicationId.clear();
  RichPresenceClient client(options, recorder.handlers());
  client.start();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  // The peer is listening all the time, so zero connections means the client never tried.
  EXPECT_EQ(peer.connections(), 0);
}
