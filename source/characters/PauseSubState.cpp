/*
 * Builds the whole pause overlay in the constructor, then lets update turn key presses into row
 * moves, offset steps or an exit. menuItems is the source of the rows: buildRows turns it into
 * Alphabet rows, changeSelection places and dims them around curSelected, and applyCamera assigns
 * their camera, in that order whenever the list changes. stepOffset is static and works on the
 * shared song state and the offset file, not on the overlay.
 */
#include "characters/PauseSubState.h"

#include "core/CoolUtil.h"
#include "core/Main.h"
#include "core/Paths.h"
#include "core/Song.h"
#include "framework/G.h"
#include "framework/Notice.h"
#include "framework/Trace.h"
#include "framework/Tween.h"
#include "gameplay/HelperFunctions.h"
#include "gameplay/PlayStateShared.h"
#include "gameplay/ScreenExits.h"
#include "gameplay/SongScript.h"
#include "menus/Alphabet.h"
#include "platform/Files.h"

PauseSubState::PauseSubState(float /*x*/, float /*y*/)
    : menuItems{"Resume", "Restart Song", "Exit to menu"}, curSelected(0), offsetChanged(false) {
  pauseMusic = std::make_shared<fw::Sound>();
  pauseMusic->loadEmbedded(Paths::music("breakfast"), true, true);
  pauseMusic->setVolume(0);
  // Starts at a random point in the first half: a length of 120000 gives a start from 0 to 60000.
  pauseMusic->play(false, static_cast<float>(fw::G::random.integer(0, static_cast<int>(pauseMusic->length() / 2))));
  fw::G::sound.list.add(pauseMusic);

  auto bg = std::make_shared<fw::Sprite>();
  bg->makeGraphic(fw::G::width, fw::G::height, 0xFF000000);
  bg->setAlpha(0);
  bg->scrollFactor.set(0, 0);
  add(bg);

  auto line = [this](float y, const std::string& text) {
    auto t = std::make_shared<fw::Text>(20, y, 0, text, 32);
    t->scrollFactor.set(0, 0);
    t->setFont(Paths::font("vcr.ttf"));
    t->setSize(32);
    t->updateHitbox();
    add(t);
    return t;
  };
  auto levelInfo = line(15, Song::string(PlayStateShared::SONG, "song").value_or(""));
  auto levelDifficulty = line(47, CoolUtil::difficultyString(PlayStateShared::storyDifficulty).value_or(""));

  // Right-aligned by measured width, so the font and size must be set first: on a 1280 wide screen
  // a 300 wide text gets x 960, leaving a margin of 20.
  for (const auto& t : {levelInfo, levelDifficulty}) {
    t->setAlpha(0);
    t->x = fw::G::width - (t->width + 20);
  }

  fw::TweenOptions fade;
  fade.ease = fw::ease::quartInOut;
  fw::Tween::tween(bg, {{"alpha", 0.6}}, 0.4f, fade);
  fw::TweenOptions first = fade;
  first.startDelay = 0.3f;
  // The two lines each slide down by 5 while fading in, from 15 to 20 and from 47 to 52, the
  // second starting 0.2 later.
  fw::Tween::tween(levelInfo, {{"alpha", 1}, {"y", 20}}, 0.4f, first);
  fw::TweenOptions second = fade;
  second.startDelay = 0.5f;
  fw::Tween::tween(levelDifficulty, {{"alpha", 1}, {"y", levelDifficulty->y + 5}}, 0.4f, second);

  grpMenuShit = std::make_shared<fw::Group<Alphabet>>();
  add(grpMenuShit);

  perSongOffset = std::make_shared<fw::Text>(5, fw::G::height - 18, 0, offsetHelp(PlayStateShared::songOffset), 12);
  perSongOffset->scrollFactor.set(0, 0);
  perSongOffset->setFormat("VCR OSD Mono", 16, fw::color::WHITE, fw::TextAlign::LEFT, fw::TextBorder::OUTLINE,
                           fw::color::BLACK);
  add(perSongOffset);

  buildRows();
  changeSelection();
  applyCamera();
}

std::string PauseSubState::offsetHelp(double offset) {
  return "Additive Offset (Left, Right): " + HelperFunctions::floatToString(offset) + " - Description - " +
         "Adds value to global offset, per song.";
}

// Appends without clearing, so a caller that rebuilds must empty grpMenuShit first. Rows start at
// y 30, 100, 170, and targetY holds the plain index until changeSelection makes it relative to the
// selection.
void PauseSubState::buildRows() {
  for (std::size_t i = 0; i < menuItems.size(); ++i) {
    auto row = std::make_shared<Alphabet>(0, 30 + 70 * static_cast<float>(i), menuItems[i], true, false);
    row->isMenuItem = true;
    row->targetY = static_cast<float>(i);
    grpMenuShit->add(row);
  }
}

// Everything of the overlay draws on the topmost camera, which during a song is the HUD camera.
void PauseSubState::applyCamera() {
  // back() on an empty list is undefined behaviour.
  if (fw::G::cameras.list.empty()) return;
  const fw::Ref<fw::Camera> last = fw::G::cameras.list.back();
  cameras = {last};
  for (const auto& member : members) {
    if (!member) continue;
    member->cameras = {last};
  }
  // The loop above reaches the group but not the rows inside it, so those are set here. Rows added
  // later need another applyCamera call.
  grpMenuShit->forEach([&](const fw::Ref<Alphabet>& row) { row->setCameras({last}); });
}

void PauseSubState::update(float elapsed) {
  if (pauseMusic->volume() < 0.5f) pauseMusic->setVolume(pauseMusic->volume() + 0.01f * elapsed);

  MusicBeatSubstate::update(elapsed);

  const bool upP = controls().UP_P();
  const bool downP = controls().DOWN_P();
  const bool leftP = controls().LEFT_P();
  const bool rightP = controls().RIGHT_P();
  // ENTER opened the overlay in this very frame; it must not also pick "Resume".
  const bool accepted = controls().ACCEPT() && !openingFrame_;
  openingFrame_ = false;

  int offsetStep = 0;
  // One action per frame: if several directions are pressed together, up wins, then down, left and
  // right.
  if (upP) {
    changeSelection(-1);
  } else if (downP) {
    changeSelection(1);
  } else if (leftP) {
    offsetStep = -1;
  } else if (rightP) {
    offsetStep = 1;
  }

  if (offsetStep != 0) {
    stepOffset(offsetStep);
    perSongOffset->setText(offsetHelp(PlayStateShared::songOffset));
    // The first offset step drops "Resume", so the song can then only be restarted or left.
    // curSelected is kept: index 1 now means "Exit to menu", while index 2 is past the end and
    // changeSelection wraps it to 0, "Restart Song". The flag makes this happen once.
    if (!offsetChanged) {
      grpMenuShit->clear();
      menuItems = {"Restart Song", "Exit to menu"};
      buildRows();
      changeSelection();
      applyCamera();
      offsetChanged = true;
    }
  }

  if (accepted && curSelected >= 0 && curSelected < static_cast<int>(menuItems.size())) {
    // Matched by label because an index changes its meaning once "Resume" is gone.
    const std::string daSelected = menuItems[static_cast<std::size_t>(curSelected)];
    if (daSelected == "Resume") {
      close();
    } else if (daSelected == "Restart Song") {
      fw::G::resetState();
    } else if (daSelected == "Exit to menu") {
      exitToMenu();
    }
  }
}

void PauseSubState::exitToMenu() {
  // A replay's settings were never written to the slot, so there is nothing to put back.
  PlayStateShared::loadRep = false;
  if (PlayStateShared::luaModchart) {
    PlayStateShared::luaModchart->die();
    PlayStateShared::luaModchart.reset();
  }
  // Lowers a saved cap above 290 to 290 for the menu and leaves the saved value as it is. The type
  // check comes first because get<double> throws on a non-number.
  if (fw::G::save.data.contains("fpsCap") && fw::G::save.data["fpsCap"].is_number() &&
      fw::G::save.data["fpsCap"].get<double>() > 290) {
    if (Main* main = Main::instance()) main->setFPSCap(290);
  }
  ScreenExits::mainMenu();
}

bool PauseSubState::stepOffset(double delta) {
  namespace fs = platform::fs;
  // The offset lives in its file's name: it moves only together with the song's own file, the one the
  // song read or created, so a refused rename leaves both as they were and no other file is touched.
  const double after = PlayStateShared::songOffset + delta;
  auto refuse = [](const std::string& reason) {
    fw::Notice::show("Offset not changed: " + reason);
    return false;
  };
  const std::string folder = PlayStateShared::songFolder();
  if (!fs::isSafeName(folder)) return refuse("the song folder name \"" + folder + "\" is not a plain name");
  if (PlayStateShared::songOffsetFile.empty()) return refuse("the song has no offset file");
  const fs::Path dir = fs::currentDirectory() / "assets" / "data" / folder;
  const std::string toName = HelperFunctions::floatToString(after) + ".offset";
  const fs::Path from = dir / PlayStateShared::songOffsetFile;
  const fs::Path to = dir / toName;
  if (!fs::exists(from)) return refuse("no file " + from.string());
  // Checked before renaming, since a rename can replace an existing file on some systems.
  if (fs::exists(to)) return refuse(to.string() + " already exists");
  std::string error;
  if (!fs::rename(from, to, error)) return refuse(error);
  // Changed only after the rename succeeded. The name must follow the offset, because the next
  // step looks for the file under songOffsetFile.
  PlayStateShared::songOffset = after;
  PlayStateShared::songOffsetFile = toName;
  return true;
}

// Wraps at both ends: with three rows, -1 from row 0 gives row 2. A change of 0 just refreshes
// positions and alpha, which freshly built rows need.
void PauseSubState::changeSelection(int change) {
  curSelected += change;
  const int count = static_cast<int>(menuItems.size());
  if (curSelected < 0) curSelected = count - 1;
  if (curSelected >= count) curSelected = 0;

  int bullShit = 0;
  grpMenuShit->forEach([&](const fw::Ref<Alphabet>& item) {
    // The distance from the selected row: with row 1 of three selected, the targets are -1, 0 and
    // 1, and the row at 0 is drawn opaque.
    item->targetY = static_cast<float>(bullShit - curSelected);
    ++bullShit;
    item->setAlpha(0.6f);
    if (item->targetY == 0) item->setAlpha(1);
  });
}

// The music was never added as a member of the overlay, so it is destroyed here by hand.
void PauseSubState::destroy() {
  if (pauseMusic) pauseMusic->destroy();
  MusicBeatSubstate::destroy();
}
