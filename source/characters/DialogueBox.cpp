/*
 * Runs a dialogue over the stage: it picks the music, box skin and portraits from the song name,
 * then shows the lines one at a time. update drives it: when the opening animation has finished it
 * starts the first line, and a key press then drops the front line and starts the next or, on the
 * last one, begins the fade-out. The front of dialogueList is the page on screen. Both ways out go
 * through finish, which calls finishThing at most once and kills the group.
 */
#include "characters/DialogueBox.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/CoolUtil.h"
#include "core/Paths.h"
#include "core/Song.h"
#include "framework/G.h"
#include "framework/Timer.h"
#include "framework/Trace.h"
#include "gameplay/PlayStateShared.h"

namespace {

// Expects a lower-case name, which song_ is from the constructor on.
bool isTovrinSong(const std::string& song) { return song == "godlike" || song == "nothing rocks" || song == "tension"; }

bool isPixelSong(const std::string& song) { return song == "senpai" || song == "roses" || song == "thorns"; }

}  // namespace

DialogueBox::DialogueBox(bool /*talkingRight*/, std::vector<std::string> lines)
    : song_(Paths::toLowerCase(Song::string(PlayStateShared::SONG, "song").value_or(""))) {
  if (song_ == "senpai" || song_ == "thorns") {
    fw::Ref<fw::Sound> music =
        fw::G::sound.playMusic(Paths::music(song_ == "senpai" ? "Lunchbox" : "LunchboxScary"), 0);
    if (music) music->fadeIn(1, 0, 0.8f);
  }

  bgFade = std::make_shared<fw::Sprite>(-200, -200);
  bgFade->makeGraphic(static_cast<int>(fw::G::width * 1.3), static_cast<int>(fw::G::height * 1.3), 0xFFB3DFD8);
  bgFade->scrollFactor.set(0, 0);
  bgFade->setAlpha(0);
  add(bgFade);
  fw::Ref<fw::Sprite> tint = bgFade;
  // Five steps of 0.14, one every 0.83 seconds, bring the tint to 0.7 after about 4.15 seconds;
  // fmin keeps rounding from taking it past that.
  fw::Timer::start(
      0.83f, [tint](fw::Timer&) { tint->setAlpha(std::fmin(tint->alpha() + 0.7f / 5, 0.7f)); }, 5)
      ->setOwner(tint);

  struct Skin {
    const char* atlas;
    const char* openPrefix;
    // The frame of the opening animation that "normal" holds once the box is open.
    int normalFrame;
  };
  std::optional<Skin> skin;
  if (song_ == "senpai") skin = Skin{"weeb/pixelUI/dialogueBox-pixel", "Text Box Appear", 4};
  if (song_ == "roses") skin = Skin{"weeb/pixelUI/dialogueBox-senpaiMad", "SENPAI ANGRY IMPACT SPEECH", 4};
  if (song_ == "thorns") skin = Skin{"weeb/pixelUI/dialogueBox-evil", "Spirit Textbox spawn", 11};
  if (isTovrinSong(song_)) skin = Skin{"tovrin/TovrinTextBox", "TextBoxOpen", 4};

  dialogueList = std::move(lines);
  // A blank line would be a page with nothing on it to click through; a list of none ends the box at once.
  std::erase_if(dialogueList, [](const std::string& line) { return CoolUtil::trim(line).empty(); });
  if (!skin) return;

  box = std::make_shared<fw::Sprite>(-20, 45);
  box->setFrames(Paths::getSparrowAtlas(skin->atlas));
  box->animation.addByPrefix("normalOpen", skin->openPrefix, 24, false);
  box->animation.addByIndices("normal", skin->openPrefix, {skin->normalFrame}, "", 24);
  if (song_ == "roses") fw::G::sound.play(Paths::sound("ANGRY_TEXT_BOX"));
  if (song_ == "thorns") {
    auto face = std::make_shared<fw::Sprite>(320, 170);
    face->loadGraphic(Paths::image("weeb/spiritFaceForward"));
    face->setGraphicSize(static_cast<int>(face->width * 6));
    add(face);
  }
  if (isTovrinSong(song_)) {
    // This width feeds the scaling further down: on a stage other than "cloudsville", a
    // daPixelZoom of 6 would ask for 200 × 6 × 0.9 = 1080.
    box->width = 200;
    box->height = 200;
    box->x = 0;
    box->y = 455;
  }

  struct Portrait {
    float x, y;
    const char* atlas;
    Paths::Library library;
    const char* prefix;
    bool scaled;
  };
  // Only pixel and Tovrin songs have a skin, so a song that gets this far and is not a pixel song
  // is a Tovrin one.
  const bool pixel = isPixelSong(song_);
  const Portrait left = pixel ? Portrait{-20, 40, "weeb/senpaiPortrait", std::nullopt, "Senpai Portrait Enter", true}
                              : Portrait{-200, 121, "tovrin/tovrinDialogueIcon", "shared", "tovrinDialogueIcon", false};
  const Portrait right = pixel ? Portrait{0, 40, "weeb/bfPortrait", std::nullopt, "Boyfriend portrait enter", true}
                               : Portrait{811, 241, "tovrin/bfDialogueIcon", "shared", "BFDialogueIcon", false};
  auto makePortrait = [this](const Portrait& p) {
    auto sprite = std::make_shared<fw::Sprite>(p.x, p.y);
    sprite->setFrames(Paths::getSparrowAtlas(p.atlas, p.library));
    sprite->animation.addByPrefix("enter", p.prefix, 24, false);
    if (p.scaled) sprite->setGraphicSize(static_cast<int>(sprite->width * PlayStateShared::daPixelZoom * 0.9));
    sprite->updateHitbox();
    sprite->scrollFactor.set(0, 0);
    add(sprite);
    // Hidden until its speaker has a line; startDialogue relies on this to know when to play
    // "enter".
    sprite->visible = false;
    return sprite;
  };
  portraitLeft = makePortrait(left);
  portraitRight = makePortrait(right);

  box->animation.play("normalOpen");
  if (PlayStateShared::curStage != "cloudsville") {
    box->setGraphicSize(static_cast<int>(box->width * PlayStateShared::daPixelZoom * 0.9));
  }
  box->updateHitbox();
  add(box);
  // Centred only after scaling, because the position depends on the final width. This replaces the
  // x set above; y stays.
  box->screenCenter(fw::Axes::X);
  portraitLeft->screenCenter(fw::Axes::X);

  handSelect = std::make_shared<fw::Sprite>(fw::G::width * 0.9f, fw::G::height * 0.9f);
  handSelect->loadGraphic(Paths::image("weeb/pixelUI/hand_textbox"));
  add(handSelect);

  const float fieldWidth = static_cast<float>(static_cast<int>(fw::G::width * 0.6));
  // Placed 2 pixels right of and below the typed text, whose content update copies into it, so it
  // forms a shadow.
  dropText = std::make_shared<fw::Text>(242, 502, fieldWidth, "", 32);
  dropText->setFont("Pixel Arial 11 Bold");
  dropText->setColor(0xFFD89494);
  add(dropText);

  swagDialogue = std::make_shared<fw::TypeText>(240, 500, fieldWidth, "", 32);
  swagDialogue->setFont("Pixel Arial 11 Bold");
  swagDialogue->setColor(0xFF3F2021);
  swagDialogue->sounds = {fw::G::sound.load(Paths::sound("pixelText"), 0.6f)};
  add(swagDialogue);
}

void DialogueBox::update(float elapsed) {
  // Without lines there is nothing to show: hand straight back to the play screen.
  if (dialogueList.empty() && !isEnding) {
    isEnding = true;
    finish();
    return;
  }

  // Repeated on each update because startDialogue makes this portrait visible again for a "dad"
  // line.
  if (song_ == "roses" && portraitLeft) portraitLeft->visible = false;
  if (song_ == "thorns" && portraitLeft) {
    portraitLeft->color = 0x000000;
    swagDialogue->setColor(0xFFFFFFFF);
    dropText->setColor(0xFF000000);
  }

  if (dropText && swagDialogue) dropText->setText(swagDialogue->text());

  if (box && box->animation.name() == "normalOpen" && box->animation.finished()) {
    box->animation.play("normal");
    dialogueOpened = true;
  }

  if (dialogueOpened && !dialogueStarted) {
    startDialogue();
    dialogueStarted = true;
  }

  if (fw::G::keys.justPressed(fw::Key::ANY) && dialogueStarted) {
    fw::G::sound.play(Paths::sound("clickText"), 0.8f);
    // The last line is not erased: it stays on screen during the fade, and the empty-list check at
    // the top does not fire. With two lines, the first press shows the second line and the next
    // press starts the ending.
    if (dialogueList.size() < 2 && !dialogueList.empty()) {
      if (!isEnding) startEnding();
    } else if (dialogueList.size() >= 2) {
      dialogueList.erase(dialogueList.begin());
      startDialogue();
    }
  }

  fw::SpriteGroup<fw::Sprite>::update(elapsed);
}

void DialogueBox::startEnding() {
  isEnding = true;
  if ((song_ == "senpai" || song_ == "thorns") && fw::G::sound.music) fw::G::sound.music->fadeOut(2.2f, 0);

  auto self = std::static_pointer_cast<DialogueBox>(shared_from_this());
  // The timers hold only a weak pointer, so they do not keep the box alive, and a callback that
  // finds it gone does nothing.
  std::weak_ptr<DialogueBox> weak = self;
  fw::Timer::start(
      0.2f,
      [weak](fw::Timer&) {
        auto b = weak.lock();
        if (!b) return;
        // Five steps 0.2 seconds apart take the box from 1 to 0 and the tint from 0.7 to 0 in one
        // second; finish follows at 1.2 seconds.
        b->box->setAlpha(b->box->alpha() - 1.0f / 5);
        b->bgFade->setAlpha(b->bgFade->alpha() - 1.0f / 5 * 0.7f);
        b->portraitLeft->visible = false;
        b->portraitRight->visible = false;
        b->swagDialogue->setAlpha(b->swagDialogue->alpha() - 1.0f / 5);
        b->dropText->setAlpha(b->swagDialogue->alpha());
      },
      5)
      ->setOwner(self);
  fw::Timer::start(1.2f, [weak](fw::Timer&) {
    if (auto b = weak.lock()) b->finish();
  })->setOwner(self);
}

void DialogueBox::finish() {
  if (finished_) return;
  finished_ = true;
  // Copied first: the callback may replace or drop this box.
  auto callback = finishThing;
  if (callback) callback();
  kill();
}

// Takes the speaker off the front line. ":dad:Hello" splits into "", "dad" and "Hello", so
// curCharacter becomes "dad" and the cut is 3 + 2 = 5 characters, which leaves "Hello". Cutting by
// length keeps later colons in the text.
void DialogueBox::cleanDialog() {
  if (dialogueList.empty()) return;
  std::string& line = dialogueList[0];
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = line.find(':', start);
    pieces.push_back(line.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  curCharacter = pieces.size() > 1 ? pieces[1] : "";
  const std::size_t cut = curCharacter.size() + 2;
  line = cut < line.size() ? std::string(CoolUtil::trim(std::string_view(line).substr(cut))) : "";
}

void DialogueBox::startDialogue() {
  // Rewrites the line in place, so this method must run once per line; a second run would cut into
  // the text itself.
  cleanDialog();
  if (!swagDialogue) return;
  swagDialogue->resetText(dialogueList.empty() ? "" : dialogueList[0]);
  swagDialogue->start(0.04f, true);

  if (curCharacter == "dad") {
    portraitRight->visible = false;
    // "enter" plays only when the portrait was hidden, so further lines by the same speaker do not
    // replay it. A speaker other than "dad" or "bf" leaves both portraits as they are.
    if (!portraitLeft->visible) {
      portraitLeft->visible = true;
      portraitLeft->animation.play("enter");
    }
  } else if (curCharacter == "bf") {
    portraitLeft->visible = false;
    if (!portraitRight->visible) {
      portraitRight->visible = true;
      portraitRight->animation.play("enter");
    }
  }
}
