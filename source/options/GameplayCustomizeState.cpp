/*
 * Shows a preview of the stage in which the mouse drags the rating sprite, and stores the sprite's
 * place in the save fields changedHitX and changedHitY, with changedHit telling a chosen place
 * from the default. create builds the scene and puts the sprite at the stored place; update then
 * runs the drag, the reset and the way back to the options. Each edit goes to the save data first
 * and raises changed_, which flushChanges needs before it writes to disk. destroy forces one last
 * write.
 */
#include "options/GameplayCustomizeState.h"

#include "options/OptionSave.h"
#include "options/OptionsMenu.h"
#include "characters/Boyfriend.h"
#include "characters/Character.h"
#include "core/Conductor.h"
#include "core/DiscordClient.h"
#include "core/Paths.h"
#include "framework/G.h"
#include "framework/Trace.h"
#include "gameplay/Receptor.h"

namespace {

fw::Ref<fw::Sprite> stageSprite(float x, float y, const std::string& key) {
  auto sprite = std::make_shared<fw::Sprite>(x, y);
  sprite->loadGraphic(Paths::image(key, "shared"));
  return sprite;
}

}  // namespace

// Both values derive from the game size at construction: at 1280 x 720 they are 704 - 135 = 569
// and 360 - 50 = 310.
GameplayCustomizeState::GameplayCustomizeState()
    : defaultX(fw::G::width * 0.55f - 135), defaultY(fw::G::height * 0.5f - 50) {}

void GameplayCustomizeState::create() {
  DiscordClient::changePresence("Customizing Gameplay", std::nullopt);

  sick = stageSprite(0, 0, "sick");
  sick->scrollFactor.set(0, 0);
  background = stageSprite(-600, -200, "stageback");
  curt = stageSprite(-500, -300, "stagecurtains");
  front = stageSprite(-650, 600, "stagefront");

  Conductor::changeBPM(102);
  persistentUpdate = true;
  MusicBeatState::create();

  camHUD = std::make_shared<fw::Camera>();
  // Alpha is zero because this camera lies over the stage; an opaque colour would hide the
  // preview.
  camHUD->bgColor = 0x00000000;
  fw::G::cameras.add(camHUD);

  for (const auto& layer : {background, curt, front}) layer->scrollFactor.set(0.9f, 0.9f);
  add(background);
  add(front);
  add(curt);

  auto camFollow = std::make_shared<fw::Object>(0, 0, 1, 1);
  dad = std::make_shared<Character>(100, 100, "dad");
  bf = std::make_shared<Boyfriend>(770, 450, "bf");
  const fw::Point mid = dad->getGraphicMidpoint();
  // The target is placed once, 400 to the right of dad's midpoint, and nothing here moves it
  // afterwards.
  camFollow->setPosition(mid.x + 400, mid.y);
  add(bf);
  add(dad);
  add(sick);
  add(camFollow);

  if (fw::G::camera) {
    fw::G::camera->follow(camFollow, fw::FollowStyle::LOCKON, 0.01f);
    fw::G::camera->setZoom(0.9f);
    fw::G::camera->focusOn(camFollow->getMidpoint());
  }

  strumLine = std::make_shared<fw::Sprite>(0, static_cast<float>(optionsave::number("strumline", 0)));
  strumLine->makeGraphic(fw::G::width, 14);
  strumLine->scrollFactor.set(0, 0);
  strumLine->setAlpha(0.4f);
  add(strumLine);
  // Downscroll overrides the stored height, giving 555 at a game height of 720. This has to be
  // settled before the receptors are made, since they take their y from the line.
  if (optionsave::flag("downscroll")) strumLine->y = fw::G::height - 165.0f;

  strumLineNotes = std::make_shared<fw::Group<fw::Sprite>>();
  add(strumLineNotes);
  // This group is not added to the screen itself; its receptors are also members of
  // strumLineNotes, which is.
  playerStrums = std::make_shared<fw::Group<fw::Sprite>>();

  sick->setCamera(camHUD);
  strumLine->setCamera(camHUD);
  playerStrums->setCamera(camHUD);

  generateStaticArrows(0);
  generateStaticArrows(1);

  text = std::make_shared<fw::Text>(5, fw::G::height + 40.0f, 0,
                                    "Drag around gameplay elements, R to reset, Escape to go back.", 12);
  text->scrollFactor.set(0, 0);
  text->setFormat("VCR OSD Mono", 16, fw::color::WHITE, fw::TextAlign::LEFT, fw::TextBorder::OUTLINE, fw::color::BLACK);

  blackBorder = std::make_shared<fw::Sprite>(-30, fw::G::height + 40.0f);
  // The strip follows the text up from below the screen. Its extra height keeps it reaching past
  // the bottom edge at the end of the slide and while the spring overshoots.
  blackBorder->makeGraphic(static_cast<int>(text->width + 900), static_cast<int>(text->height + 600), fw::color::BLACK);
  blackBorder->setAlpha(0.5f);
  add(blackBorder);
  add(text);

  fw::TweenOptions spring;
  spring.ease = fw::ease::elasticInOut;
  fw::Tween::tween(text, {{"y", fw::G::height - 18.0}}, 2, spring);
  fw::Tween::tween(blackBorder, {{"y", fw::G::height - 18.0}}, 2, spring);

  // With changedHit unset, any old coordinates are overwritten first, so the read below yields the
  // defaults. They stay in memory until the next flush, at the latest the one in destroy.
  if (!optionsave::flag("changedHit")) {
    optionsave::setNumber("changedHitX", defaultX);
    optionsave::setNumber("changedHitY", defaultY);
  }
  sick->setPosition(static_cast<float>(optionsave::number("changedHitX", defaultX)),
                    static_cast<float>(optionsave::number("changedHitY", defaultY)));

  fw::G::mouse.visible = true;
}

fw::Point GameplayCustomizeState::cursor() const { return fw::G::mouse.getWorldPosition(camHUD.get()); }

void GameplayCustomizeState::update(float elapsed) {
  // Set before the base update, so that whatever it works out from the song position uses this
  // frame's time.
  if (fw::G::sound.music && fw::G::sound.music->playing()) Conductor::songPosition = fw::G::sound.music->time();

  MusicBeatState::update(elapsed);

  // Each update keeps 95% of the distance to the resting zoom, which fades out the bump from
  // beatHit: 0.915 becomes 0.91425, then about 0.91354.
  if (fw::G::camera) fw::G::camera->setZoom(0.9f + (fw::G::camera->zoom() - 0.9f) * 0.95f);
  camHUD->setZoom(1 + (camHUD->zoom() - 1) * 0.95f);

  // The sprite is drawn by the HUD camera, so the cursor is read there too and the stored place is the
  // place the play screen's HUD shows. A drag holds the point it grabbed until the button is let go.
  const fw::Mouse& mouse = fw::G::mouse;
  const fw::Point at = cursor();
  const bool over = sick->overlapsPoint(at);
  if (mouse.pressed()) {
    // A drag starts only with a press on the sprite, so sliding onto it with the button already
    // held does nothing. With the sprite at x 569 and the cursor at 600 the offset is 31; moving
    // the cursor to 700 puts the sprite at 669.
    if (!grab_ && mouse.justPressed() && over) grab_ = fw::Point{at.x - sick->x, at.y - sick->y};
    if (grab_) sick->setPosition(at.x - grab_->x, at.y - grab_->y);
  }

  for (const auto& arrow : playerStrums->members)
    if (arrow) arrow->y = strumLine->y;
  for (const auto& arrow : strumLineNotes->members)
    if (arrow) arrow->y = strumLine->y;

  // Letting go over the sprite counts as choosing its place even when it was not moved. grab_ is
  // still needed here, so it is cleared only afterwards.
  if (mouse.justReleased() && (grab_ || over)) {
    fw::Value& data = fw::G::save.data;
    data["changedHitX"] = sick->x;
    data["changedHitY"] = sick->y;
    data["changedHit"] = true;
    changed_ = true;
    flushChanges();
  }
  if (!mouse.pressed()) grab_.reset();

  if (fw::G::keys.justPressed(fw::Key::R)) {
    // Without this a button still held would pull the sprite back to the cursor on the next frame.
    grab_.reset();
    sick->setPosition(defaultX, defaultY);
    optionsave::setNumber("changedHitX", defaultX);
    optionsave::setNumber("changedHitY", defaultY);
    // The cleared flag makes the next create write the defaults again.
    optionsave::setFlag("changedHit", false);
    changed_ = true;
    flushChanges();
  }

  if (controls().BACK()) {
    fw::G::mouse.visible = false;
    fw::G::sound.play(Paths::sound("cancelMenu"));
    fw::G::switchState(std::make_shared<OptionsMenu>());
  }
}

void GameplayCustomizeState::flushChanges() {
  if (!changed_) return;
  // A failed write leaves changed_ set, so the next edit or destroy tries again.
  if (fw::G::save.flush()) changed_ = false;
}

void GameplayCustomizeState::destroy() {
  // The default place written on entry is kept too, even when nothing was dragged.
  changed_ = true;
  flushChanges();
  MusicBeatState::destroy();
}

void GameplayCustomizeState::beatHit() {
  MusicBeatState::beatHit();
  bf->playAnim("idle");
  dad->dance();
  if (fw::G::camera) fw::G::camera->setZoom(fw::G::camera->zoom() + 0.015f);
  camHUD->setZoom(camHUD->zoom() + 0.01f);
  FW_TRACE("beat");
}

// Needs strumLine and both groups to exist. After create's two calls strumLineNotes holds eight
// receptors and playerStrums the four of player 1.
void GameplayCustomizeState::generateStaticArrows(int player) {
  for (int i = 0; i < 4; ++i) {
    // The receptor atlas of the "shared" library: this screen belongs to no level.
    fw::Ref<fw::Sprite> babyArrow = Receptor::make(i, player, strumLine->y, false, "shared");
    if (player == 1) playerStrums->add(babyArrow);
    strumLineNotes->add(babyArrow);
  }
}
