#include "core/NGio.h"

#include "core/ApplicationMain.h"
#include "core/CoolUtil.h"
#include "framework/Timer.h"
#include "framework/Trace.h"

std::string NGio::applicationId;
std::string NGio::encryptionKey;
bool NGio::isLoggedIn = false;
bool NGio::scoreboardsLoaded = false;
std::vector<fw::Value> NGio::scoreboardArray;
std::vector<std::function<void()>> NGio::ngDataLoaded;
std::vector<std::function<void()>> NGio::ngScoresLoaded;
std::string NGio::GAME_VER;
std::string NGio::GAME_VER_NUMS;
bool NGio::gotOnlineVer = false;
std::shared_ptr<PortalCore> NGio::core;
std::function<std::shared_ptr<PortalCore>(const std::string&, const std::optional<std::string>&)> NGio::makeCore;

namespace {

void dispatch(const std::vector<std::function<void()>>& signal) {
  for (const auto& listener : signal)
    if (listener) listener();
}

}  // namespace

NGio::NGio(const std::string& api, const std::string&, const std::optional<std::string>& sessionId) {
  FW_TRACE("connecting to newgrounds");
  if (makeCore) core = makeCore(api, sessionId);
  // Verbose logging stays off and no encryption is set up: there is no client to hand the key to, and a
  // verbose client would log the session.
  const bool attempting = core && core->attemptingLogin();
  FW_TRACE(attempting ? "true" : "false");
  if (!core) return;
  if (attempting) {
    FW_TRACE("attempting login");
    core->addLoginListener(&NGio::loggedIn);
  } else {
    core->requestLogin(&NGio::loggedIn);
  }
}

void NGio::onNGLogin() { loggedIn(); }

// The handlers are static at heart: the client may call them after the NGio that asked is gone.
void NGio::loggedIn() {
  FW_TRACE("logged in! user:", core ? core->userName() : std::string());
  isLoggedIn = true;
  // The session id stays with the client: it is a credential, so it is neither stored nor logged.
  if (core) {
    core->requestMedals([] {});
    core->requestScoreBoards([] { FW_TRACE("shoulda got score by NOW!"); });
  }
  dispatch(ngDataLoaded);
}

void NGio::onNGBoardsFetch() { FW_TRACE("shoulda got score by NOW!"); }

void NGio::onNGScoresFetch() { scoresFetched(); }

void NGio::scoresFetched() {
  scoreboardsLoaded = true;
  dispatch(ngScoresLoaded);
}

std::string NGio::applicationVersion() {
  for (const auto& [key, value] : ApplicationMain::meta())
    if (key == "version") return value;
  return "null";
}

void NGio::noLogin(const std::string& api) {
  FW_TRACE("INIT NOLOGIN");
  // Built by appending: GCC 12 reports -Wrestrict falsely on a short literal prepended to or assigned into
  // a string.
  GAME_VER = std::string(1, 'v').append(applicationVersion());
  if (api.empty()) return;
  if (makeCore) core = makeCore(api, std::nullopt);
  if (!core) return;
  const std::weak_ptr<PortalCore> weakCore = core;
  fw::Timer::start(2, [weakCore](fw::Timer&) {
    const auto current = weakCore.lock();
    if (!current) return;
    current->requestCurrentVersion(GAME_VER, [](const fw::Value& reply) {
      const fw::Value* version = &reply;
      for (const char* key : {"result", "data", "current_version"}) {
        if (!version->is_object() || !version->contains(key)) return;
        version = &(*version)[key];
      }
      GAME_VER = version->is_string() ? version->get<std::string>() : version->dump();
      GAME_VER_NUMS = std::string(CoolUtil::trim(GAME_VER.substr(0, GAME_VER.find(' '))));
      FW_TRACE("CURRENT NG VERSION: ", GAME_VER);
      FW_TRACE("CURRENT NG VERSION: ", GAME_VER_NUMS);
      gotOnlineVer = true;
    });
  });
}

void NGio::postScore(int score, const std::string& song) {
  if (!isLoggedIn || !core) return;
  for (auto& board : core->scoreBoards())
    if (board.name == song && board.postScore) board.postScore(score, "Uhh meow?");
}

void NGio::unlockMedal(int id) {
  if (!isLoggedIn || !core) return;
  PortalCore::Medal* medal = core->medal(id);
  if (medal && !medal->unlocked && medal->sendUnlock) medal->sendUnlock();
}

void NGio::logEvent(const std::string& event) {
  if (!core) return;
  core->logEvent(event);
  FW_TRACE("should have logged: ", event);
}
