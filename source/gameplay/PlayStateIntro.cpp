// The story intro of the dialogue songs: a black cover fades out, then the dialogue box takes over; for
// "thorns" a red screen and the opponent's transformation come first.
#include "characters/DialogueBox.h"
#include "core/Paths.h"
#include "framework/G.h"
#include "framework/Timer.h"
#include "gameplay/PlayState.h"

// Fades a black cover in steps on a timer that re-arms itself, then hands over to the dialogue box
// or, when there is none, starts the countdown at once. The stages are nested callbacks, each
// started by the one before it, with the box added at the end. With a box, the countdown is not
// started here: it comes from the box's finishThing, which create() wires to startCountdown().
void PlayState::schoolIntro(const fw::Ref<fw::Basic>& dialogueBox) {
  // A box without lines (its file was missing) counts as no box: the countdown follows the cover.
  fw::Ref<fw::Basic> box = dialogueBox;
  if (auto doof = std::dynamic_pointer_cast<DialogueBox>(dialogueBox); doof && doof->dialogueList.empty()) {
    box = nullptr;
  }

  auto black = std::make_shared<fw::Sprite>(-100, -100);
  black->makeGraphic(fw::G::width * 2, fw::G::height * 2, fw::color::BLACK);
  black->scrollFactor.set(0, 0);
  add(black);

  auto red = std::make_shared<fw::Sprite>(-100, -100);
  red->makeGraphic(fw::G::width * 2, fw::G::height * 2, 0xFFFF1B31);
  red->scrollFactor.set(0, 0);

  auto senpaiEvil = std::make_shared<fw::Sprite>();
  senpaiEvil->setFrames(Paths::getSparrowAtlas("weeb/senpaiCrazy"));
  senpaiEvil->animation.addByPrefix("idle", "Senpai Pre Explosion", 24, false);
  senpaiEvil->setGraphicSize(static_cast<int>(senpaiEvil->width * 6));
  senpaiEvil->scrollFactor.set(0, 0);
  senpaiEvil->updateHitbox();
  senpaiEvil->screenCenter();

  const std::string name = songFolder();
  if (name == "roses" || name == "thorns") {
    // The cover leaves the screen here, yet its alpha still counts the steps below, so these songs
    // wait just as long.
    remove(black);
    if (name == "thorns") add(red);
  }

  auto self = std::static_pointer_cast<PlayState>(shared_from_this());
  // The callbacks hold the screen weakly: a pending timer does not keep it alive, and a failed
  // lock ends the sequence.
  std::weak_ptr<PlayState> weak = self;
  fw::Timer::start(0.3f, [weak, black, red, senpaiEvil, box, name](fw::Timer& cover) {
    auto play = weak.lock();
    if (!play) return;
    // From 1 the alpha goes 0.85, 0.7 and so on down to 0.1; the seventh tick ends the fade, about
    // 2.1 seconds in.
    black->setAlpha(black->alpha() - 0.15f);
    if (black->alpha() > 0) {
      cover.reset(0.3f);
      return;
    }
    if (box) {
      play->inCutscene = true;
      if (name == "thorns") {
        play->add(senpaiEvil);
        senpaiEvil->setAlpha(0);
        fw::Timer::start(0.3f, [weak, red, senpaiEvil, box](fw::Timer& swell) {
          auto play = weak.lock();
          if (!play) return;
          senpaiEvil->setAlpha(senpaiEvil->alpha() + 0.15f);
          if (senpaiEvil->alpha() < 1) {
            swell.reset();
            return;
          }
          senpaiEvil->animation.play("idle");
          // The box waits for the end of this sound, not for a fixed time: the callback takes both
          // sprites away, and the box joins once the short fade is over.
          fw::G::sound.play(Paths::sound("Senpai_Dies"), 1, false, true, [weak, red, senpaiEvil, box] {
            auto play = weak.lock();
            if (!play) return;
            play->remove(senpaiEvil);
            play->remove(red);
            play->camGame->fade(
                fw::color::WHITE, 0.01f, true,
                [weak, box] {
                  if (auto play = weak.lock()) play->add(box);
                },
                true);
          });
          fw::Timer::start(3.2f, [weak](fw::Timer&) {
            if (auto play = weak.lock()) play->camGame->fade(fw::color::WHITE, 1.6f, false);
          })->setOwner(play);
        })->setOwner(play);
      } else {
        play->add(box);
      }
    } else {
      play->startCountdown();
    }
    play->remove(black);
  })->setOwner(self);
}
