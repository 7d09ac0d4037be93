#pragma once
// One arrow of a chart, or one piece of a held note's tail. Each frame it works out for itself whether it
// can be hit, whether it was missed for good, and (for the opponent's notes) whether its time has come.
#include <memory>
#include <string>

#include "core/Paths.h"
#include "framework/Sprite.h"

class Note : public fw::Sprite {
 public:
  // A negative strum time is clamped to 0. Without a previous note the note is its own predecessor.
  Note(double strumTime, int noteData, const std::shared_ptr<Note>& prevNote = nullptr, bool sustainNote = false);

  double strumTime = 0;  // ms
  bool mustPress = false;
  int noteData = 0;  // lane 0-3
  bool canBeHit = false;
  bool tooLate = false;
  bool wasGoodHit = false;
  // The previous note of the chain. Weak: the note group and the unspawned list own the notes, and a
  // note without a given predecessor points at itself.
  std::weak_ptr<Note> prevNote;
  bool modifiedByLua = false;
  double sustainLength = 0;
  bool isSustainNote = false;
  double noteScore = 1;
  std::string rating = "shit";

  static inline double swagWidth = 160 * 0.7;
  static inline int PURP_NOTE = 0;
  static inline int BLUE_NOTE = 1;
  static inline int GREEN_NOTE = 2;
  static inline int RED_NOTE = 3;

  // The frames of the normal skin ("NOTE_assets"), shared by every note and receptor that uses them:
  // from the given library, or else found by the current level.
  static fw::Ref<fw::Frames> normalSkinFrames(const Paths::Library& library = std::nullopt);

  // The predecessor, or this note when it has none (or it is gone).
  Note& previous();
  const Note& previous() const;

  void update(float elapsed) override;
  // The hit-window tests alone, at a song position (the per-frame part of update).
  void updateWindows(double songPosition, double safeZoneOffset, double timeScale);

  static const fw::PropertyTable& propertyTable();
  const fw::PropertyTable& properties() const override { return propertyTable(); }
  static const fw::PropertyTable& staticProperties();

 private:
  void loadSkin();
};
