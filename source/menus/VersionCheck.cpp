/*
 * Fetches the published version text, compares it with the running engine and leaves any notice
 * data in OutdatedSubState before switching state. run hands over to onData or onError, and both
 * end in the same switch, so a failed request does not hold the player up.
 */
#include "menus/VersionCheck.h"

#include "core/CoolUtil.h"
#include "core/Version.h"
#include "framework/G.h"
#include "framework/Trace.h"
#include "menus/MainMenuState.h"
#include "menus/OutdatedSubState.h"

// "1.2;- faster" gives version "1.2" and changes "- faster". Without a ";" the version is empty;
// without a "-" the whole body counts as changes.
VersionCheck::Parsed VersionCheck::parse(const std::string& body) {
  Parsed parsed;
  const std::size_t semicolon = body.find(';');
  parsed.version = semicolon == std::string::npos ? std::string() : body.substr(0, semicolon);
  const std::size_t dash = body.find('-');
  parsed.changes = dash == std::string::npos ? body : body.substr(dash);
  return parsed;
}

// An empty version is found in any string, so a body without ";" raises no notice.
bool VersionCheck::isOutdated(const std::string& version) {
  const std::string trimmed(CoolUtil::trim(version));
  return Version::brevEngineVer.find(trimmed) == std::string::npos && !OutdatedSubState::leftState &&
         Version::nightly.empty();
}

void VersionCheck::run() {
  if (host.empty()) {
    onError("no version host set");
    return;
  }
  const platform::https::Response response = platform::https::get("https://" + host + path, options);
  if (response.ok) {
    onData(response.body);
  } else {
    onError(response.error.empty() ? "HTTP status " + std::to_string(response.status) : response.error);
  }
}

void VersionCheck::onData(const std::string& body) {
  const Parsed parsed = parse(body);
  if (isOutdated(parsed.version)) {
    FW_TRACE("outdated lmao! ", parsed.version, " != ", Version::brevEngineVer);
    OutdatedSubState::needVer = parsed.version;
    OutdatedSubState::currChanges = parsed.changes;
  }
  fw::G::switchState(std::make_shared<MainMenuState>());
}

void VersionCheck::onError(const std::string& message) {
  FW_TRACE("error: ", message);
  fw::G::switchState(std::make_shared<MainMenuState>());
}
