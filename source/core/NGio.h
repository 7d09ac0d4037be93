#pragma once
// The online-portal session. No portal client is built into the game, so no session is ever opened:
// every call is guarded by isLoggedIn (or by the presence of a client core) and does nothing, and nothing
// reaches a network. A core can be installed (tests do, with a fake) to give the calls their meaning.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Value.h"

// What the wrapper needs of a portal client.
class PortalCore {
 public:
  struct ScoreBoard {
    std::string name;
    std::function<void(int score, const std::string& tag)> postScore;
  };
  struct Medal {
    bool unlocked = false;
    std::function<void()> sendUnlock;
  };

  virtual ~PortalCore() = default;
  virtual bool attemptingLogin() const = 0;
  virtual void requestLogin(std::function<void()> onLogin) = 0;
  virtual void addLoginListener(std::function<void()> onLogin) = 0;
  virtual std::string userName() const = 0;
  virtual std::string sessionId() const = 0;
  virtual void requestMedals(std::function<void()> onFetched) = 0;
  virtual void requestScoreBoards(std::function<void()> onFetched) = 0;
  virtual std::vector<ScoreBoard>& scoreBoards() = 0;
  virtual Medal* medal(int id) = 0;
  virtual void logEvent(const std::string& name) = 0;
  virtual void requestCurrentVersion(const std::string& version,
                                     std::function<void(const fw::Value& reply)> onData) = 0;
};

class NGio {
 public:
  // Settings of the portal; empty, as no session is started.
  static std::string applicationId;
  static std::string encryptionKey;

  // The portal's medal for finishing a story week. The id is ours to choose: no session ever uses it.
  static constexpr int WEEK_MEDAL = 1;

  static bool isLoggedIn;
  static bool scoreboardsLoaded;
  static std::vector<fw::Value> scoreboardArray;
  static std::vector<std::function<void()>> ngDataLoaded;
  static std::vector<std::function<void()>> ngScoresLoaded;
  static std::string GAME_VER;
  static std::string GAME_VER_NUMS;
  static bool gotOnlineVer;

  // The client core; none unless one is installed. makeCore builds one for an application id (none here).
  static std::shared_ptr<PortalCore> core;
  static std::function<std::shared_ptr<PortalCore>(const std::string& appId, const std::optional<std::string>& session)>
      makeCore;

  // Starts a login when a core can be made.
  NGio(const std::string& api, const std::string& encKey, const std::optional<std::string>& sessionId = std::nullopt);

  void onNGLogin();
  void onNGMedalFetch() {}
  void onNGBoardsFetch();
  void onNGScoresFetch();

  static void noLogin(const std::string& api);
  static void postScore(int score = 0, const std::string& song = "");
  static void unlockMedal(int id);
  static void logEvent(const std::string& event);
  // The version in the application's meta data, "null" when it has none.
  static std::string applicationVersion();

 private:
  static void loggedIn();
  static void scoresFetched();
};
