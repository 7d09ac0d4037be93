#pragma once
// The options screen: three categories of entries as bold bitmap-font rows, with an info line at the
// bottom that shows the note offset or the selected entry's value, and its description.
#include <memory>
#include <string>
#include <vector>

#include "options/OptionCategory.h"
#include "core/MusicBeatState.h"
#include "framework/Group.h"
#include "framework/Sprite.h"
#include "framework/Text.h"

class Alphabet;

class OptionsMenu : public MusicBeatState {
 public:
  explicit OptionsMenu(std::shared_ptr<fw::TransitionData> transIn = nullptr,
                       std::shared_ptr<fw::TransitionData> transOut = nullptr);
  ~OptionsMenu() override;

  // The live options screen (the key-binding overlay gives its input back through it); null otherwise.
  static inline OptionsMenu* instance = nullptr;
  static inline fw::Ref<fw::Text> versionShit;

  std::vector<std::shared_ptr<OptionCategory>> options;
  int curSelected = 0;
  bool acceptInput = true;
  bool isCat = false;
  std::shared_ptr<OptionCategory> currentSelectedCat;
  std::string currentDescription;
  fw::Ref<fw::Group<Alphabet>> grpControls;
  fw::Ref<fw::Sprite> blackBorder;

  // The slot is written at most this often while settings change here, and when the screen is left.
  static constexpr float FLUSH_INTERVAL = 1;

  void create() override;
  void update(float elapsed) override;
  void destroy() override;
  void changeSelection(int change = 0);

  // The two forms of the info line.
  std::string offsetLine() const;
  std::string valueLine(Option& option) const;

 private:
  void showCategories();
  void showEntries();
  std::shared_ptr<Option> selectedOption() const;
  void adjustOffset(double by);
  // Settings changed since the last write; flushes when the interval has passed.
  void noteChange() { unsaved_ = true; }
  void flushIfDue(float elapsed);
  void flushNow();
  bool unsaved_ = false;
  float sinceFlush_ = FLUSH_INTERVAL;
};
