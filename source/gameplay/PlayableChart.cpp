/*
 * Decides whether a chart can be played. load reads the chart and hands it to check, which asks
 * problem for the first reason to refuse it and turns that reason into a sound and a notice.
 * problem itself plays and shows nothing; it just returns the text.
 */
#include "gameplay/PlayableChart.h"

#include "core/Paths.h"
#include "framework/Assets.h"
#include "framework/G.h"
#include "framework/Notice.h"
#include "framework/Sound.h"
#include "platform/Files.h"

namespace {

// A refused name as the notice shows it: quoted, and cut short when it is long.
std::string quoted(const std::string& name) {
  constexpr std::size_t SHOWN = 40;
  return "\"" + (name.size() > SHOWN ? name.substr(0, SHOWN) + "..." : name) + "\"";
}

}  // namespace

std::optional<std::string> PlayableChart::problem(const SongData& chart) {
  const std::optional<std::string> name = Song::string(chart, "song");
  if (!name || name->empty()) return std::string("Chart not playable: it names no song");
  // Both the raw name and the folder name made from it must pass. This test comes before the audio
  // path is built, so Paths::inst below is given accepted names only.
  if (name->size() > MAX_NAME_LENGTH || !platform::fs::isSafeName(*name) ||
      !platform::fs::isSafeName(Paths::songFolderName(*name))) {
    return "Chart not playable: the song name " + quoted(*name) + " is not a plain name";
  }
  if (!Song::validTempo(chart)) return "Chart not playable: " + *name + " has no valid tempo";

  // The very asset the play screen will play, opened as it opens it.
  const std::string inst = Paths::inst(*name);
  if (!fw::Assets::exists(inst, fw::AssetType::MUSIC)) return "Song audio missing: " + inst;
  const auto clip = fw::Assets::getAudio(inst, fw::Assets::typeOf(inst) == fw::AssetType::MUSIC);
  // Written as "not greater than zero" so that a NaN length is refused along with 0.
  if (!clip || !(clip->lengthMs() > 0)) return "Song audio not playable: " + inst;
  return std::nullopt;
}

bool PlayableChart::check(const SongData& chart) {
  const std::optional<std::string> failure = problem(chart);
  if (!failure) return true;
  fw::G::sound.play(Paths::sound("cancelMenu"));
  fw::Notice::show(*failure);
  return false;
}

std::optional<SongData> PlayableChart::load(const std::string& chartName, const std::string& folder) {
  SongData chart;
  try {
    chart = Song::loadFromJson(chartName, folder);
  } catch (const fw::AssetError& e) {
    fw::G::sound.play(Paths::sound("cancelMenu"));
    fw::Notice::show("Chart not loaded: " + e.id + " (" + e.reason + ")");
    return std::nullopt;
  }
  if (!check(chart)) return std::nullopt;
  return chart;
}
