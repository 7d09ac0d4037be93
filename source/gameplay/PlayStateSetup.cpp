// The play screen's set-up: cameras, chart and clock, stage, characters, strum line, notes, HUD, intro.
#include <algorithm>
#include <cmath>

#include "characters/Boyfriend.h"
#include "characters/Character.h"
#include "characters/DialogueBox.h"
#include "characters/HealthIcon.h"
#include "core/Conductor.h"
#include "core/CoolUtil.h"
#include "core/DiscordClient.h"
#include "core/Main.h"
#include "core/Paths.h"
#include "core/Version.h"
#include "framework/Assets.h"
#include "framework/G.h"
#include "framework/Notice.h"
#include "framework/Trace.h"
#include "gameplay/HelperFunctions.h"
#include "gameplay/OpponentPlacement.h"
#include "gameplay/PlaySettings.h"
#include "gameplay/PlayState.h"
#include "gameplay/PlayableChart.h"
#include "gameplay/Ratings.h"
#include "gameplay/ScreenExits.h"
#include "gameplay/SongIntros.h"
#include "platform/Files.h"

namespace {

// Turns a song title into the key used for the intro table: "Dad Battle" gives "dad-battle".
std::string lowerDashed(const std::string& name) {
  std::string key = name;
  std::replace(key.begin(), key.end(), ' ', '-');
  return Paths::toLowerCase(key);
}

// The frame-rate reading the camera lerp divides by; an unknown or zero reading counts as the cap.
float frameRateForLerp() {
  float cap = 120;
  float fps = 0;
  if (Main* main = Main::instance()) {
    cap = main->getFPSCap();
    fps = main->getFPS();
  } else if (fw::G::game) {
    cap = fw::G::game->frameRateCap();
    fps = fw::G::game->measuredFps();
  }
  // Written as a negated test so that NaN falls back to 120 as well as zero and negative caps; the
  // result is therefore above zero and can be divided by.
  if (!(cap > 0)) cap = 120;
  return fps > 0 ? fps : cap;
}

// Moves the new opponent by its entry and sets the camera start point from it.
void placeOpponent(PlayState& play, const OpponentPlacement& placement, fw::Point& camPos) {
  // Both dad and gf must already exist, since they are dereferenced without a check. camPos comes
  // in as the opponent's midpoint before any move.
  Character& dad = *PlayState::dad;
  if (placement.standsInForGirlfriend) {
    dad.setPosition(PlayState::gf->x, PlayState::gf->y);
    PlayState::gf->visible = false;
    if (PlayState::isStoryMode) {
      camPos.x += 600;
      play.tweenCamIn();
    }
    return;
  }
  // The absolute position has to come before the offsets, which are added to it; in the other
  // order it would overwrite them.
  if (placement.at) {
    dad.x = placement.at->x;
    dad.y = placement.at->y;
  }
  dad.x += placement.dx;
  dad.y += placement.dy;
  if (placement.cameraOnMidpoint) {
    // Measured again after the move, so the camera follows the new position. The other branch
    // shifts the midpoint taken before the move.
    camPos.set(dad.getGraphicMidpoint().x + 300, dad.getGraphicMidpoint().y);
  } else {
    camPos.x += placement.cameraDx;
  }
}

}  // namespace

// Builds the screen in dependency order: chart, cameras, stage, characters, notes, HUD, then the
// intro. A chart that cannot be used leaves through refuseChart() before any camera or sprite is
// made, and that method calls the base create() itself.
void PlayState::create() {
  instance = std::static_pointer_cast<PlayState>(shared_from_this());

  // A set-up with no chart plays the tutorial; it is loaded before anything reads the chart.
  if (SONG.is_null()) {
    try {
      SONG = Song::loadFromJson("tutorial");
    } catch (const fw::AssetError& error) {
      refuseChart("Chart not loaded: " + error.id + " (" + error.reason + ")");
      return;
    }
  }
  // Runs for the fallback tutorial as well as for a chart set beforehand, so the code below can
  // count on a chart that passed this check.
  if (std::optional<std::string> failure = PlayableChart::problem(SONG)) {
    refuseChart(*failure);
    return;
  }

  // A setting of 291 raises the cap to 800, while 290 or a missing setting leaves it alone.
  if (std::optional<double> cap = PlaySettings::number("fpsCap"); cap && *cap > 290) {
    if (Main* main = Main::instance()) main->setFPSCap(800);
  }
  if (fw::G::sound.music) fw::G::sound.music->stop();

  sicks = bads = shits = goods = misses = 0;
  repPresses = repReleases = 0;

  const std::string folder = songFolder();
  const std::string luaPath = Paths::lua(folder + "/modchart");
  // The name test comes first, so a folder name that fails it is not looked up on disk and the
  // song runs without a script.
  executeModchart = platform::fs::isSafeName(folder) && platform::fs::exists(luaPath);
  FW_TRACE("Mod chart: ", executeModchart ? "true" : "false", " - ", luaPath);

  switch (storyDifficulty) {
    case 0:
      storyDifficultyText = "Easy";
      break;
    case 1:
      storyDifficultyText = "Normal";
      break;
    case 2:
      storyDifficultyText = "Hard";
      break;
    // An index outside 0 to 2 keeps whatever text was there before.
    default:
      break;
  }

  // buildHud() reads the same two fields with the same defaults for the health icons; change them
  // together or icon and character will differ.
  const std::string player1 = Song::string(SONG, "player1").value_or("bf");
  const std::string player2 = Song::string(SONG, "player2").value_or("dad");
  // Only the presence icon is folded to a base name: "mom-car" shows as "mom", while player2 keeps
  // the full name for the character and its placement.
  iconRPC = player2;
  if (iconRPC == "mom-car")
    iconRPC = "mom";
  else if (iconRPC == "monster-christmas")
    iconRPC = "monster";
  else if (iconRPC == "senpai-angry")
    iconRPC = "senpai";

  detailsText = isStoryMode ? "Story Mode: Week " + std::to_string(storyWeek) : "Freeplay";
  detailsPausedText = "Paused - " + detailsText;
  changePresenceInPlay(true, false);

  camGame = std::make_shared<fw::Camera>();
  camHUD = std::make_shared<fw::Camera>();
  // An alpha of zero lets the game camera's picture show through behind the HUD.
  camHUD->bgColor = 0x00000000;
  fw::G::cameras.reset(camGame);
  // With false the HUD camera is not a default draw target, so sprites stay on camGame unless they
  // are given camHUD explicitly.
  fw::G::cameras.add(camHUD, false);

  persistentUpdate = true;
  persistentDraw = true;

  Conductor::mapBPMChanges(SONG);
  // Without a valid tempo the conductor keeps the one it already had, so the beat clock still
  // runs.
  if (std::optional<double> bpm = Song::validTempo(SONG)) {
    Conductor::changeBPM(*bpm);
  } else {
    FW_TRACE("Chart has no valid tempo; keeping ", Conductor::bpm, " BPM");
  }

  FW_TRACE("INFORMATION ABOUT WHAT U PLAYIN WIT:\nFRAMES: ", Conductor::safeFrames,
           "\nZONE: ", HelperFunctions::floatToString(Conductor::safeZoneOffset),
           "\nTS: ", HelperFunctions::floatToString(Conductor::timeScale),
           "\nBotPlay : ", PlaySettings::botplay() ? "true" : "false");

  if (const SongIntro* intro = songIntro(folder); intro && intro->hasDialogue) {
    // The folder name appears twice: "roses" leads to "roses/rosesDialogue".
    const std::string path = Paths::txt(folder + "/" + folder + "Dialogue");
    try {
      dialogue = CoolUtil::coolTextFile(path);
      if (std::all_of(dialogue.begin(), dialogue.end(), [](const std::string& line) { return line.empty(); })) {
        FW_TRACE("Dialogue file is empty: ", path);
      }
    } catch (const fw::AssetError& error) {
      // Without its lines the story intro goes straight to the countdown.
      FW_TRACE("No dialogue: ", error.what());
      // An empty list reaches the dialogue box built below, and schoolIntro() treats such a box as
      // none.
      dialogue.clear();
    }
  }

  buildStage();

  std::string gfVersion = Song::string(SONG, "gfVersion").value_or("gf");
  // Any other name in the chart, known elsewhere or not, becomes plain "gf".
  if (gfVersion != "gf-car" && gfVersion != "gf-christmas" && gfVersion != "gf-pixel") gfVersion = "gf";

  gf = std::make_shared<Character>(400, 130, gfVersion);
  gf->scrollFactor.set(0.95f, 0.95f);
  dad = std::make_shared<Character>(100, 100, player2);

  // Taken while the opponent still stands at (100, 100); an opponent without a placement entry
  // keeps both this position and this camera point.
  fw::Point camPos = dad->getGraphicMidpoint();
  if (const OpponentPlacement* placement = opponentPlacement(player2)) placeOpponent(*this, *placement, camPos);

  boyfriend = std::make_shared<Boyfriend>(770, 450, player1);
  placeCharacters();

  // Sprites draw in the order they are added: on "limo" the car covers the girlfriend but stays
  // behind the other two characters.
  add(gf);
  if (curStage == "limo") add(stageProps.limo.limo);
  add(dad);
  add(boyfriend);

  // Replay playback overrides bot play, scroll speed and direction through PlaySettings; the player's
  // own values stay in the save slot.

  auto doof = std::make_shared<DialogueBox>(false, dialogue);
  doof->scrollFactor.set(0, 0);
  // The screen owns the box through dialogueBox_ and the box owns this callback; a strong pointer
  // here would form a cycle and neither would be freed.
  std::weak_ptr<PlayState> weakSelf = std::static_pointer_cast<PlayState>(shared_from_this());
  doof->finishThing = [weakSelf] {
    if (auto self = weakSelf.lock()) self->startCountdown();
  };
  dialogueBox_ = doof;

  Conductor::songPosition = -5000;

  strumLine = std::make_shared<fw::Sprite>(0, 50);
  strumLine->makeGraphic(fw::G::width, 10);
  strumLine->scrollFactor.set(0, 0);
  // On a screen 720 high this puts the line at y 555 instead of 50.
  if (PlaySettings::downscroll()) strumLine->y = static_cast<float>(fw::G::height - 165);

  strumLineNotes = std::make_shared<SpriteGroup>();
  // Of the three groups only this one joins the screen here; the other two are made but not added.
  add(strumLineNotes);
  playerStrums = std::make_shared<SpriteGroup>();
  cpuStrums = std::make_shared<SpriteGroup>();

  // The conditional yields a temporary value, which the reference keeps alive to the end of the
  // method. Testing for an object and for the key first avoids indexing a chart without them.
  const fw::Value& songField = SONG.is_object() && SONG.contains("song") ? SONG["song"] : fw::Value();
  FW_TRACE(songField.is_null() ? "song is null???" : "song looks gucci");
  generateSong(Song::string(SONG, "song").value_or(""));
  FW_TRACE("generated");

  camFollow = std::make_shared<fw::Object>(0, 0, 1, 1);
  camFollow->setPosition(camPos.x, camPos.y);
  // A follow point left over from an earlier screen wins over the opponent's midpoint, so the
  // camera carries on from where it was. It is cleared at once so that it serves a single set-up.
  if (prevCamFollow) {
    camFollow = prevCamFollow;
    prevCamFollow = nullptr;
  }
  add(camFollow);

  // The lerp is applied per frame, so it shrinks as the rate grows: 0.02 at 60 frames per second,
  // 0.01 at 120. The rate is read once, here, and later changes do not alter it.
  camGame->follow(camFollow, fw::FollowStyle::LOCKON, 0.04f * (30 / frameRateForLerp()));
  camGame->setZoom(static_cast<float>(defaultCamZoom));
  // Jumps straight to the follow point; with the small lerp alone the view would drift there from
  // its starting position.
  camGame->focusOn({camFollow->x, camFollow->y});

  fw::G::fixedTimestep = false;

  // Needs camHUD, strumLineNotes, notes and dialogueBox_ in place, as it assigns the HUD camera to
  // them.
  buildHud();
  preloadPlayAssets();

  startingSong = true;
  FW_TRACE("starting");

  // The story intro goes by the song's name, lower-cased with dashes (without the folder renames).
  const SongIntro* intro = isStoryMode ? songIntro(lowerDashed(curSong)) : nullptr;
  // Outside story mode intro is null, so freeplay goes straight to the countdown. The other two
  // branches reach startCountdown() later, from their callbacks.
  if (intro && intro->intro == StoryIntro::Dialogue) {
    if (!intro->soundFirst.empty()) fw::G::sound.play(Paths::sound(std::string(intro->soundFirst)));
    schoolIntro(dialogueBox_);
  } else if (intro && intro->intro == StoryIntro::LightSwitch) {
    lightSwitchIntro();
  } else {
    startCountdown();
  }

  // During playback rep already holds the replay being played and must not be replaced by a blank
  // one.
  if (!loadRep) rep = std::make_shared<Replay>("na");

  MusicBeatState::create();
}

// On any stage whose name begins with "school", "sick" becomes
// "images/weeb/pixelUI/sick-pixel.png"; elsewhere it is "images/sick.png". The preload uses this
// too, so the paths it loads follow the same rule.
std::string PlayState::popUpImage(const std::string& name) const {
  const bool school = curStage.starts_with("school");
  return Paths::getPath(
      "images/" + std::string(school ? "weeb/pixelUI/" : "") + name + (school ? "-pixel" : "") + ".png",
      fw::AssetType::IMAGE, std::nullopt);
}

// Loads images and sounds ahead and keeps references to them in the two member lists, so they stay
// in memory and the first use in play does not have to wait for a load. It reads curStage,
// stageProps and curSong, which must be final by now.
void PlayState::preloadPlayAssets() {
  auto image = [this](const std::string& id) {
    // A missing file is skipped without an error, since a stage or mod need not have them all.
    if (fw::Assets::exists(id, fw::AssetType::IMAGE)) preloadedImages_.push_back(fw::Assets::getGraphic(id));
  };
  auto sound = [this](const std::string& id) {
    if (!fw::Assets::exists(id, fw::AssetType::SOUND)) return;
    // The asset's own type decides how it is opened, and a null clip is not stored.
    if (auto clip = fw::Assets::getAudio(id, fw::Assets::typeOf(id) == fw::AssetType::MUSIC))
      preloadedSounds_.push_back(std::move(clip));
  };
  // The judgement pop-ups: ratings, the combo label and its digits.
  for (const char* rating : {"sick", "good", "bad", "shit", "combo"}) image(popUpImage(rating));
  for (int digit = 0; digit <= 9; ++digit) image(popUpImage("num" + std::to_string(digit)));
  // The countdown, which runs after the set-up.
  const bool pixel = curStage == "school" || curStage == "schoolEvil";
  for (int tick = 0; tick < 3; ++tick)
    image(Paths::image(pixel ? PIXEL_COUNTDOWN_IMAGES[tick] : COUNTDOWN_IMAGES[tick]));
  for (const char* name : {"intro3", "intro2", "intro1", "introGo"})
    sound(Paths::sound(std::string(name) + (pixel ? "-pixel" : "")));
  for (int which = 1; which <= 3; ++which) sound(Paths::sound("missnote" + std::to_string(which)));
  // Stage events that play sounds at random beats.
  if (curStage == "limo") {
    for (int which = 0; which <= 1; ++which) sound(Paths::sound("carPass" + std::to_string(which)));
  }
  if (stageProps.halloween.isHalloween) {
    for (int which = 1; which <= 2; ++which) sound(Paths::sound("thunder_" + std::to_string(which)));
  }
  // The instrumental starts on the frame the countdown ends.
  sound(Paths::inst(curSong));
}

// Holds a black screen for 0.1 seconds, then shows a high, close view for 0.8 and zooms out over
// 2.5, so the countdown begins about 3.4 seconds in. Each step is started by the previous callback
// and gives up if the screen is gone.
void PlayState::lightSwitchIntro() {
  auto blackScreen = std::make_shared<fw::Sprite>(0, 0);
  blackScreen->makeGraphic(fw::G::width * 2, fw::G::height * 2, fw::color::BLACK);
  add(blackScreen);
  blackScreen->scrollFactor.set(0, 0);
  camHUD->visible = false;

  std::weak_ptr<PlayState> self = std::static_pointer_cast<PlayState>(shared_from_this());
  fw::Timer::start(0.1f, [self, blackScreen](fw::Timer&) {
    auto screen = self.lock();
    if (!screen) return;
    screen->remove(blackScreen);
    fw::G::sound.play(Paths::sound("Lights_Turn_On"));
    // Moves the followed object itself, not just the camera; otherwise the follow would pull the
    // view back down.
    screen->camFollow->y = -2050;
    screen->camFollow->x += 200;
    screen->camGame->focusOn({screen->camFollow->x, screen->camFollow->y});
    screen->camGame->setZoom(1.5f);
    fw::Timer::start(0.8f, [self](fw::Timer&) {
      auto screen = self.lock();
      if (!screen) return;
      screen->camHUD->visible = true;
      fw::TweenOptions options;
      options.ease = fw::ease::quadInOut;
      // The countdown hangs on the end of the zoom, so a tween that is cancelled before it
      // completes would leave the song unstarted.
      options.onComplete = [self](fw::Tween&) {
        if (auto screen = self.lock()) screen->startCountdown();
      };
      fw::Tween::tween(screen->camGame, {{"zoom", screen->defaultCamZoom}}, 2.5f, options);
    });
  });
}

void PlayState::buildHud() {
  const bool downscroll = PlaySettings::downscroll();
  const bool botplay = PlaySettings::botplay();
  const float H = static_cast<float>(fw::G::height);
  const float W = static_cast<float>(fw::G::width);
  const std::string font = Paths::font("vcr.ttf");
  const std::string song = Song::string(SONG, "song").value_or("");
  auto self = std::static_pointer_cast<PlayState>(shared_from_this());
  // The size given here replaces the one from the constructor: the score text is made with 20 but
  // shown at 16, the two labels at 42. It captures locals by reference and must not outlive this
  // method.
  auto format = [&](fw::Text& text, int size, fw::TextAlign align) {
    text.setFormat(font, size, fw::color::WHITE, align, fw::TextBorder::OUTLINE, fw::color::BLACK);
    text.scrollFactor.set(0, 0);
  };

  if (PlaySettings::flag("songPosition")) buildSongPositionBar(90000);

  healthBarBG = std::make_shared<fw::Sprite>(0, H * 0.9f);
  healthBarBG->loadGraphic(Paths::image("healthBar"));
  // The texts, icons and inner bar below take their place from this sprite, so it has to be moved
  // before they are built.
  if (downscroll) healthBarBG->y = 50;
  healthBarBG->screenCenter(fw::Axes::X);
  healthBarBG->scrollFactor.set(0, 0);
  add(healthBarBG);

  // Inset by 4 pixels on each side, hence 8 off width and height. It reads the screen's "health"
  // field on a scale of 0 to 2, so a value of 1 fills half, growing from the right.
  healthBar = std::make_shared<fw::Bar>(healthBarBG->x + 4, healthBarBG->y + 4, fw::BarFillDirection::RIGHT_TO_LEFT,
                                        static_cast<int>(healthBarBG->width - 8),
                                        static_cast<int>(healthBarBG->height - 8), self, "health", 0, 2);
  healthBar->scrollFactor.set(0, 0);
  healthBar->createFilledBar(0xFFFF0000, 0xFF66FF33);
  add(healthBar);

  std::string difficulty = storyDifficulty == 2 ? "Hard" : storyDifficulty == 1 ? "Normal" : "Easy";
  brevEngineWatermark = std::make_shared<fw::Text>(
      4, healthBarBG->y + 50, 0, song + " " + difficulty + (Main::watermarks ? " - BE " + Version::brevEngineVer : ""),
      16);
  format(*brevEngineWatermark, 16, fw::TextAlign::RIGHT);
  add(brevEngineWatermark);
  if (downscroll) brevEngineWatermark->y = H * 0.9f + 45;

  scoreTxt = std::make_shared<fw::Text>(W / 2 - 235, healthBarBG->y + 50, 0, "", 20);
  // The order of these three adjustments matters: the offset test shifts whichever x was chosen,
  // and bot play, coming last, sets an absolute x that discards both.
  if (!PlaySettings::flag("accuracyDisplay")) scoreTxt->x = healthBarBG->x + healthBarBG->width / 2;
  format(*scoreTxt, 16, fw::TextAlign::CENTER);
  if (offsetTesting) scoreTxt->x += 300;
  if (botplay) scoreTxt->x = W / 2 - 20;
  add(scoreTxt);

  const float labelX = healthBarBG->x + healthBarBG->width / 2 - 75;
  // The labels sit on the open side of the bar: above it normally, below it with downscroll, where
  // 50 becomes 150.
  const float labelY = downscroll ? healthBarBG->y + 100 : healthBarBG->y - 100;
  replayTxt = std::make_shared<fw::Text>(labelX, labelY, 0, "REPLAY", 20);
  format(*replayTxt, 42, fw::TextAlign::RIGHT);
  if (loadRep) add(replayTxt);

  botPlayState = std::make_shared<fw::Text>(labelX, labelY, 0, "BOTPLAY", 20);
  format(*botPlayState, 42, fw::TextAlign::RIGHT);
  // Both labels share one position, so a replay shows only its own, even with bot play on.
  if (botplay && !loadRep) add(botPlayState);

  iconP1 = std::make_shared<HealthIcon>(Song::string(SONG, "player1").value_or("bf"), true);
  // Centres the icon on the bar's top edge: one 150 high starts 75 above it.
  iconP1->y = healthBar->y - iconP1->height / 2;
  add(iconP1);
  iconP2 = std::make_shared<HealthIcon>(Song::string(SONG, "player2").value_or("dad"), false);
  iconP2->y = healthBar->y - iconP2->height / 2;
  add(iconP2);

  // Members draw on their own camera lists, so each piece of the HUD gets the HUD camera itself.
  strumLineNotes->setCamera(camHUD);
  notes->setCamera(camHUD);
  healthBar->setCamera(camHUD);
  healthBarBG->setCamera(camHUD);
  iconP1->setCamera(camHUD);
  iconP2->setCamera(camHUD);
  scoreTxt->setCamera(camHUD);
  if (dialogueBox_) dialogueBox_->setCamera(camHUD);
  // Both are null when the "songPosition" setting is off and the bar was not built.
  if (songPosBG && songPosBar) {
    songPosBG->setCamera(camHUD);
    songPosBar->setCamera(camHUD);
  }
  brevEngineWatermark->setCamera(camHUD);
  if (loadRep) replayTxt->setCamera(camHUD);
}

// Builds the bar that follows the screen's "songPositionBar" field from 0 to range, plus the
// song's name over it. Needs camHUD, since it assigns the camera to its own pieces.
void PlayState::buildSongPositionBar(double range) {
  const bool downscroll = PlaySettings::downscroll();
  songPosBG = std::make_shared<fw::Sprite>(0, 10);
  songPosBG->loadGraphic(Paths::image("healthBar"));
  if (downscroll) songPosBG->y = fw::G::height * 0.9f + 45;
  songPosBG->screenCenter(fw::Axes::X);
  songPosBG->scrollFactor.set(0, 0);
  add(songPosBG);

  songPosBar = std::make_shared<fw::Bar>(
      songPosBG->x + 4, songPosBG->y + 4, fw::BarFillDirection::LEFT_TO_RIGHT, static_cast<int>(songPosBG->width - 8),
      static_cast<int>(songPosBG->height - 8), std::static_pointer_cast<PlayState>(shared_from_this()),
      "songPositionBar", 0, static_cast<float>(range));
  songPosBar->scrollFactor.set(0, 0);
  songPosBar->createFilledBar(fw::color::GRAY, fw::color::LIME);
  add(songPosBar);

  const std::string song = Song::string(SONG, "song").value_or("");
  auto nameText = std::make_shared<fw::Text>(songPosBG->x + songPosBG->width / 2 - 20, songPosBG->y, 0, song, 16);
  if (downscroll) nameText->y -= 3;
  nameText->setFormat(Paths::font("vcr.ttf"), 16, fw::color::WHITE, fw::TextAlign::RIGHT, fw::TextBorder::OUTLINE,
                      fw::color::BLACK);
  nameText->scrollFactor.set(0, 0);
  add(nameText);
  // The text is a local that no member keeps, so its camera has to be set here; buildHud() cannot
  // reach it later.
  nameText->setCamera(camHUD);
  songPosBG->setCamera(camHUD);
  songPosBar->setCamera(camHUD);
}

// Shows the reason and leaves for the menu the player came from. It returns normally, so the
// caller must return right after it: cameras, characters and HUD do not exist at this point.
void PlayState::refuseChart(const std::string& failure) {
  refused_ = true;
  fw::Notice::show(failure);
  // Leaving play for a menu ends a playback and an offset test, as every other exit does.
  loadRep = false;
  // Tested before story mode, so an offset test returns to the options menu whatever mode is set.
  if (offsetTesting) {
    offsetTesting = false;
    playMenuMusic();
    ScreenExits::optionsMenu();
  } else if (isStoryMode) {
    playMenuMusic();
    ScreenExits::storyMenu();
  } else {
    ScreenExits::freeplay();
  }
  MusicBeatState::create();
}
