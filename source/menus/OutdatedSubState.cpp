/*
 * Shows the update notice over an animated background and reacts to two keys. message() and
 * changelogUrl() both build on the static version text needVer, while create() starts the first
 * tweens and the timers that keep the colours and the logo moving. The statics outlive the screen
 * until reset() restores them.
 */
#include "menus/OutdatedSubState.h"

#include <cctype>

#include "core/CoolUtil.h"
#include "core/Paths.h"
#include "core/StaticDefaults.h"
#include "core/Version.h"
#include "framework/G.h"
#include "framework/Text.h"
#include "framework/Timer.h"
#include "framework/Trace.h"
#include "framework/Tween.h"
#include "menus/MainMenuState.h"

namespace {
const StaticDefaults declared(OutdatedSubState::resettable());
}  // namespace

void OutdatedSubState::reset() { declared.restore(); }

std::string OutdatedSubState::message() {
  return "Your Brev Engine is outdated!\nYou are on " + Version::brevEngineVer + "\nwhile the most recent version is " +
         needVer + "." + "\n\nWhat's new:\n\n" + currChanges + "\n& more changes and bugfixes in the full changelog" +
         "\n\nPress Space to view the full changelog and update\nor ESCAPE to ignore this";
}

// Letters, digits, dots and hyphens are accepted, up to 32 characters after trimming. "1.5.2"
// passes, while "1.5/2" yields no address because of the slash.
std::optional<std::string> OutdatedSubState::changelogUrl() {
  if (changelogHost.empty()) return std::nullopt;
  // The version comes from the network: only a plain version may enter the address.
  const std::string version(CoolUtil::trim(needVer));
  if (version.empty() || version.size() > 32) return std::nullopt;
  for (char c : version)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return std::nullopt;
  return "https://" + changelogHost + "/Brev-Engine/changelogs/changelog-" + version;
}

// Six digits get a full alpha byte, so "#314d7f" becomes 0xFF314D7F. Eight digits keep their own,
// so "0x80314d7f" becomes 0x80314D7F.
fw::Color OutdatedSubState::colorFromString(const std::string& text) {
  std::string digits;
  if (text.rfind("#", 0) == 0) {
    digits = text.substr(1);
  } else if (text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0) {
    digits = text.substr(2);
  } else {
    return 0;
  }
  // This check has to precede stoul(), which throws when it finds no digits. Eight hex digits at
  // most also keep the value within 32 bits.
  if ((digits.size() != 6 && digits.size() != 8) ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
    return 0;
  const auto value = static_cast<fw::Color>(std::stoul(digits, nullptr, 16));
  return digits.size() == 6 ? 0xFF000000u | value : value;
}

void OutdatedSubState::create() {
  MusicBeatState::create();

  bg = std::make_shared<fw::Sprite>(0, 0);
  bg->loadGraphic(Paths::image("week54prototype", "shared"));
  bg->scale.set(bg->scale.x * 1.55f, bg->scale.y * 1.55f);
  bg->screenCenter();
  add(bg);

  logo = std::make_shared<fw::Sprite>(static_cast<float>(fw::G::width), 0);
  logo->loadGraphic(Paths::image("BrevEngineLogo"));
  logo->scale.set(0.3f, 0.3f);
  logo->x -= static_cast<float>(logo->frameHeight);
  logo->y -= 180;
  logo->setAlpha(0.8f);
  add(logo);

  auto txt = std::make_shared<fw::Text>(0, 0, static_cast<float>(fw::G::width), message(), 32);
  txt->setFormat("VCR OSD Mono", 32, 0xFFC8C8C8, fw::TextAlign::CENTER);
  txt->setBorderColor(fw::color::BLACK);
  txt->setBorderSize(3);
  txt->setBorderStyle(fw::TextBorder::OUTLINE, fw::color::BLACK, 3);
  txt->screenCenter();
  add(txt);

  const auto owner = shared_from_this();
  // The alpha byte is forced on in the start colour to match the opaque colours that bgColors
  // yields, so the tween changes the hue and not the transparency.
  fw::Tween::color(bg, 2, bg->color | 0xFF000000u, colorFromString(bgColors[static_cast<std::size_t>(colorRotation)]));
  fw::TweenOptions swing;
  swing.ease = fw::ease::quartInOut;
  fw::Tween::angle(logo, logo->angle, -10, 2, swing);

  // The timer callbacks use this and its sprites, so each timer is given this screen as its owner.
  fw::Timer::start(
      2,
      [this](fw::Timer&) {
        fw::Tween::color(bg, 2, bg->color | 0xFF000000u,
                         colorFromString(bgColors[static_cast<std::size_t>(colorRotation)]));
        // Steps through the palette and wraps after the last entry: 1, 2, 3, 0, 1.
        colorRotation = colorRotation < static_cast<int>(bgColors.size()) - 1 ? colorRotation + 1 : 0;
      },
      0)
      ->setOwner(owner);
  fw::Timer::start(
      2, [this, swing](fw::Timer&) { fw::Tween::angle(logo, logo->angle, logo->angle == -10 ? 10 : -10, 2, swing); }, 0)
      ->setOwner(owner);
  fw::Timer::start(
      0.8f,
      [this, swing](fw::Timer&) {
        // Pulses the logo the same way: an alpha of 0.8 rises to 1, and any other returns to 0.8.
        fw::Tween::tween(logo, {{"alpha", logo->alpha() == 0.8f ? 1.0 : 0.8}}, 0.8f, swing);
      },
      0)
      ->setOwner(owner);
}

void OutdatedSubState::update(float elapsed) {
  if (controls().ACCEPT()) {
    // Opening the page does not leave the notice; BACK is what moves on.
    if (const auto url = changelogUrl()) {
      fancyOpenURL(*url);
    } else {
      FW_TRACE("No change log to open for version ", needVer);
    }
  }
  if (controls().BACK()) {
    // Set on the class and not on the object, so the answer is still there after this screen has
    // been replaced.
    leftState = true;
    fw::G::switchState(std::make_shared<MainMenuState>());
  }
  MusicBeatState::update(elapsed);
}
