#pragma once
// The chart editor: the current chart shown one section at a time on an eight-lane grid, edited with
// the mouse, the keyboard and a tab menu, played back with its voices, saved to a file and autosaved.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/ChartEdits.h"
#include "core/MusicBeatState.h"
#include "gameplay/Note.h"
#include "core/Song.h"
#include "framework/Group.h"
#include "framework/GridOverlay.h"
#include "framework/Sound.h"
#include "framework/Text.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/DropDownMenu.h"
#include "framework/ui/InputText.h"
#include "framework/ui/NumericStepper.h"
#include "framework/ui/TabMenu.h"
#include "platform/Dialogs.h"

class HealthIcon;
class Boyfriend;
class Character;

// A note sprite of the grid: it carries the full lane 0-7, its direction is lane mod 4.
class GridNote : public Note {
 public:
  GridNote(double strumTime, int lane) : Note(strumTime, ((lane % 4) + 4) % 4), lane(lane) {}
  int lane = 0;
};

class ChartingState : public MusicBeatState {
 public:
  ChartingState();
  ~ChartingState() override;

  static constexpr int GRID_SIZE = 40;
  static inline int lastSection = 0;
  // The save dialog; tests put a fake here.
  using SaveDialog = std::function<platform::SaveDialogResult(const std::string& suggestedName, const std::string& data,
                                                              std::string& chosenOrError)>;
  static inline SaveDialog saveDialog = platform::saveFileDialog;
  // Autosaves a changed chart at most this often (seconds), and always on leaving.
  static constexpr float AUTOSAVE_INTERVAL = 0.5f;

  void create() override;
  void update(float elapsed) override;
  void beatHit() override;
  void destroy() override;

  // Grid.
  double getYfromStrum(double strumTime) const;
  double getStrumTime(double yPos) const;
  void updateGrid();
  void updateHeads();

  // Editing.
  void addNote(const fw::Ref<GridNote>& n = nullptr);
  void deleteNote(const fw::Ref<GridNote>& note);
  void selectNote(const fw::Ref<GridNote>& note);
  void changeNoteSustain(double value);
  void addSection(int lengthInSteps = 16);
  fw::Value newSection(int lengthInSteps = 16, bool mustHitSection = false, bool altAnim = true) const;
  void copySection(int sectionNum = 1);
  void clearSection();
  void clearSong();
  void resetChart();
  void swapSection();
  void resetSection(bool songBeginning = false);
  void changeSection(int sec = 0, bool updateMusic = true);
  void shiftNotes(int measure = 0, int step = 0, int ms = 0);
  int recalculateSteps();
  double sectionStartTime() const;
  double stepStartTime(int step) const;
  fw::Value getNotes() const;

  // Tabs.
  void getEvent(const std::string& id, fw::ui::Widget& sender);
  void updateSectionUI();
  void updateNoteUI();

  // Playback.
  void loadSong(const std::string& daSong);
  void togglePlayback();
  void leaveToPlay();

  // Files.
  static std::string chartJson(const fw::Value& song);
  // The file name the save dialog proposes: the song name in lower case + ".json", unsafe characters "_".
  static std::string proposedFileName(const std::string& song);
  void saveLevel();
  void autosaveSong();
  void loadAutosave();
  void loadJson(const std::string& song);

  // The chart being edited: PlayState's chart itself.
  fw::Value& song() const;
  fw::Value* section(int index) const;
  int sectionCount() const;
  // lengthInSteps as drawn: below 1 or not a number counts as 16, above 999 as 999.
  static int drawLength(const fw::Value& section);
  // The selected note entry in the chart, or null.
  fw::Value* selectedNote() const;
  bool dirty() const { return edits_.dirty(); }
  void markDirty() { edits_.markDirty(); }

  int curSection = 0;
  int snap = 1;
  bool doSnapShit = true;
  double tempBpm = 0;
  bool playClaps = false;

  fw::Ref<fw::GridOverlay> gridBG;
  fw::Ref<fw::Sprite> gridBlackLine, strumLine, dummyArrow, snapBG;
  fw::Ref<fw::Group<GridNote>> curRenderedNotes;
  fw::Ref<fw::Group<fw::Sprite>> curRenderedSustains;
  fw::Ref<GridNote> lastNote;
  std::vector<fw::Ref<GridNote>> claps;
  fw::Ref<HealthIcon> leftIcon, rightIcon;
  fw::Ref<fw::Text> bpmTxt, snapText;
  fw::Ref<fw::ui::TabMenu> UI_box;
  fw::Ref<fw::Sound> vocals;
  fw::Ref<Boyfriend> player1;
  fw::Ref<Character> player2;

  fw::Ref<fw::ui::InputText> typingShit;
  fw::Ref<fw::ui::CheckBox> check_voices, check_mute_inst, check_mustHitSection, check_altAnim, check_changeBPM,
      check_playClaps;
  fw::Ref<fw::ui::NumericStepper> stepperBPM, stepperSpeed, stepperVocalVol, stepperInstVol, stepperShiftSections,
      stepperShiftSteps, stepperShiftMs, stepperLength, stepperSectionBPM, stepperCopy, stepperSusLength;
  fw::Ref<fw::ui::DropDownMenu> player1DropDown, player2DropDown, gfVersionDropDown, stageDropDown, noteStyleDropDown;

 private:
  void addSongUI();
  void addSectionUI();
  void addNoteUI();
  // A list of the Assets tab, or nullopt with the reason when it is missing, unreadable or empty.
  static std::optional<std::vector<std::string>> readList(const std::string& list, std::string& problem);
  // Without a list, the drop-down offers only the chart's current value.
  fw::Ref<fw::ui::DropDownMenu> listDropDown(float x, float y, const std::optional<std::vector<std::string>>& list,
                                             const char* field);
  void wire(fw::ui::Widget& widget);
  void handleKeys(float elapsed);
  double instTime() const;
  void setInstTime(double ms);
  bool instPlaying() const;
  void pauseTracks();
  void logBadTempoOnce(int index);
  // The tempo used where the chart has no usable one.
  double tempoFallback() const { return tempBpm > 0 ? tempBpm : 150; }

  ChartEdits edits_;  // the edits on the chart data; the methods above redraw after them
  double sinceAutosave_ = AUTOSAVE_INTERVAL;
  std::vector<int> loggedBadTempo_;
};
