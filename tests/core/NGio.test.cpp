/*
 * Checks the portal wrapper against a fake client: nothing is sent before login, scores go to
 * boards by name, and medals unlock once. The wrapper keeps its client, login flag and client
 * factory in statics, which the fixture clears around each test. A test logs in by installing the
 * factory, constructing NGio, then calling the handler the fake stored.
 */
#include "core/NGio.h"

#include <gtest/gtest.h>

#include "core/Highscore.h"
#include "support/TestSave.h"
#include "support/TraceCapture.h"

namespace {

// A portal client that answers at once, recording what the wrapper sends it.
class FakeCore : public PortalCore {
 public:
  std::vector<std::pair<std::string, std::pair<int, std::string>>> posts;
  int unlocks = 0;
  std::vector<ScoreBoard> boards;
  Medal weekMedal;
  std::function<void()> loginHandler;

  FakeCore() {
    // Two boards share a name so that a test can see a score reach both, and the third shows that
    // other boards are left alone. The functions capture this, so a FakeCore must not be copied;
    // the tests hold it by shared_ptr.
    for (const char* name : {"Bopeebo", "Bopeebo", "Fresh"})
      boards.push_back({name, [this, name](int score, const std::string& tag) {
                          posts.push_back({name, {score, tag}});
                        }});
    weekMedal.sendUnlock = [this] { ++unlocks; };
  }
  bool attemptingLogin() const override { return false; }
  // The handler is stored, not run, so the test decides when login happens. Both ways of
  // registering fill the same field.
  void requestLogin(std::function<void()> onLogin) override { loginHandler = std::move(onLogin); }
  void addLoginListener(std::function<void()> onLogin) override { loginHandler = std::move(onLogin); }
  std::string userName() const override { return "tester"; }
  std::string sessionId() const override { return "secret-session-42"; }
  void requestMedals(std::function<void()> done) override { done(); }
  void requestScoreBoards(std::function<void()> done) override { done(); }
  std::vector<ScoreBoard>& scoreBoards() override { return boards; }
  // An unknown id gives null, which the unlock test uses to check that such a medal is skipped.
  Medal* medal(int id) override { return id == 60961 ? &weekMedal : nullptr; }
  void logEvent(const std::string&) override {}
  void requestCurrentVersion(const std::string&, std::function<void(const fw::Value&)>) override {}
};

class NGioTest : public ::testing::Test {
 protected:
  void SetUp() override { resetPortal(); }
  void TearDown() override { resetPortal(); }
  static void resetPortal() {
    NGio::isLoggedIn = false;
    NGio::core.reset();
    NGio::makeCore = nullptr;
    NGio::GAME_VER.clear();
  }
  testsupport::TestSave save;
};

}  // namespace

TEST_F(NGioTest, WithoutALoginEveryCallReturnsAtOnce) {
  auto core = std::make_shared<FakeCore>();
  // A client is present here, so the login flag alone must stop the calls.
  NGio::core = core;
  NGio::postScore(1000, "Bopeebo");
  NGio::unlockMedal(60961);
  EXPECT_TRUE(core->posts.empty());
  EXPECT_EQ(core->unlocks, 0);

  // The shipped game builds no client, so starting a session makes no portal call.
  NGio::core.reset();
  NGio portal(NGio::applicationId, NGio::encryptionKey);
  EXPECT_FALSE(NGio::isLoggedIn);
  EXPECT_FALSE(NGio::core);
  NGio::noLogin("");
  EXPECT_EQ(NGio::GAME_VER, "v0.2.7.1");
  EXPECT_FALSE(NGio::core);
}

TEST_F(NGioTest, LoggedInPostsToBoardsOfThatNameAndUnlocksOnce) {
  testsupport::TraceCapture trace;
  auto core = std::make_shared<FakeCore>();
  // Returns the test's own client whatever the arguments, so that the test can inspect what the
  // wrapper sends.
  NGio::makeCore = [core](const std::string&, const std::optional<std::string>&) { return core; };
  NGio portal("app", "key", std::string("secret-session-42"));
  ASSERT_TRUE(core->loginHandler);
  core->loginHandler();
  EXPECT_TRUE(NGio::isLoggedIn);
  EXPECT_EQ(trace.count("logged in! user:tester"), 1);

  NGio::postScore(1000, "Bopeebo");
  // One call, two posts: both boards named "Bopeebo" receive the score and "Fresh" does not.
  ASSERT_EQ(core->posts.size(), 2u);
  EXPECT_EQ(core->posts[0], (std::pair<std::string, std::pair<int, std::string>>{"Bopeebo", {1000, "Uhh meow?"}}));
  NGio::postScore(5, "Nowhere");
  EXPECT_EQ(core->posts.size(), 2u);

  NGio::unlockMedal(60961);
  // The fake only counts unlock requests and never marks the medal, so the test sets the flag
  // itself. Of the three calls around this line just the first sends anything: the second finds
  // the medal unlocked, the third finds no medal.
  core->weekMedal.unlocked = true;
  NGio::unlockMedal(60961);
  NGio::unlockMedal(12345);
  EXPECT_EQ(core->unlocks, 1);

  // The session id is a credential: it reaches neither the save slot nor the log.
  Highscore::songScores = fw::Value::object();
  // Saves something real, so that the slot and the disk are searched after a write.
  Highscore::saveScore("Bopeebo", 10, 1);
  EXPECT_FALSE(save.data().contains("sessionId"));
  EXPECT_FALSE(save.onDisk().dump().find("secret-session-42") != std::string::npos);
  EXPECT_FALSE(trace.contains("secret-session-42"));
  Highscore::songScores = fw::Value::object();
}
