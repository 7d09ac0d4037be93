// The play screen's side of the song script: the globals it writes and reads back each frame.
#include <cmath>

#include "characters/HealthIcon.h"
#include "characters/WiggleEffect.h"
#include "core/Conductor.h"
#include "framework/G.h"
#include "framework/Trace.h"
#include "gameplay/PlayState.h"
#include "gameplay/SongScript.h"

void PlayState::scriptSync(float elapsed) {
  SongScript& script = *luaModchart;
  if (!script.running()) return;
  script.setVar("songPos", Conductor::songPosition);
  script.setVar("hudZoom", camHUD ? camHUD->zoom() : 0);
  script.setVar("cameraZoom", fw::G::camera ? fw::G::camera->zoom() : 0);
  script.executeState("update", {elapsed});
  for (const auto& wiggle : luaWiggles) {
    FW_TRACE("wiggle le gaming");
    if (wiggle) wiggle->update(elapsed);
  }
  // A script shut during its hook (it overran its time) leaves the screen as it was.
  if (!script.running()) return;

  // A text that is no number reads as NaN: like a missing global, it gives 0.
  auto angle = [&script](const char* name) {
    const double value = SongScript::number(script.getVar(name, "float"));
    return std::isfinite(value) ? static_cast<float>(value) : 0.0f;
  };
  if (camGame) camGame->angle = angle("cameraAngle");
  if (camHUD) camHUD->angle = angle("camHudAngle");

  const bool onlyStrums = SongScript::truthy(script.getVar("showOnlyStrums", "bool"));
  for (fw::Basic* hudPart :
       {static_cast<fw::Basic*>(healthBarBG.get()), static_cast<fw::Basic*>(brevEngineWatermark.get()),
        static_cast<fw::Basic*>(healthBar.get()), static_cast<fw::Basic*>(iconP1.get()),
        static_cast<fw::Basic*>(iconP2.get()), static_cast<fw::Basic*>(scoreTxt.get())}) {
    if (hudPart) hudPart->visible = !onlyStrums;
  }

  const bool opponentRow = SongScript::truthy(script.getVar("strumLine1Visible", "bool"));
  const bool playerRow = SongScript::truthy(script.getVar("strumLine2Visible", "bool"));
  for (int lane = 0; lane < 4; ++lane) {
    if (strumLineNotes && lane < strumLineNotes->length() && strumLineNotes->members[lane])
      strumLineNotes->members[lane]->visible = opponentRow;
    if (playerStrums && lane < playerStrums->length() && playerStrums->members[lane])
      playerStrums->members[lane]->visible = playerRow;
  }
}

fw::Point PlayState::scriptFollowOffset() const {
  if (!luaModchart) return {0, 0};
  auto integral = [](const fw::Value& value) {
    const double number = SongScript::number(value);
    return std::isfinite(number) ? static_cast<float>(std::trunc(number)) : 0.0f;
  };
  return {integral(luaModchart->getVar("followXOffset", "float")),
          integral(luaModchart->getVar("followYOffset", "float"))};
}
