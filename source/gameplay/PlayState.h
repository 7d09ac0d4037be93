#pragma once
// The play screen: one instance plays one song, from the countdown to its last note.
//
// Statics carry a song in and results out (menus, options, the chart editor, the overlays and the script
// host set them before entering); they are declared apart, in gameplay/PlayStateShared.h, so that those
// need not include the screen. Instance fields belong to one play. Every field reads and writes by name
// through the property tables at the end, in declaration order: the script interface uses them.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/MusicBeatState.h"
#include "core/Song.h"
#include "framework/Bar.h"
#include "framework/Camera.h"
#include "framework/Group.h"
#include "framework/Sound.h"
#include "framework/Sprite.h"
#include "framework/Text.h"
#include "framework/Timer.h"
#include "gameplay/Note.h"
#include "gameplay/PlayStateShared.h"
#include "gameplay/Replay.h"
#include "gameplay/StageTable.h"

class HealthIcon;
class BackgroundDancer;
class BackgroundGirls;
class WiggleEffect;

class PlayState : public MusicBeatState, public PlayStateShared {
 public:
  // The most sustain pieces one hold gets (over ten minutes of steps at 100 BPM).
  static constexpr int MAX_SUSTAIN_PIECES = 4096;

  // ---- Instance fields, in declaration order -------------------------------------------------------
  double songLength = 0;
  fw::Ref<fw::Text> brevEngineWatermark;
  std::string storyDifficultyText = "";
  std::string iconRPC = "";
  std::string detailsText = "";
  std::string detailsPausedText = "";
  fw::Ref<fw::Sound> vocals;
  fw::Ref<fw::Group<Note>> notes;
  std::deque<fw::Ref<Note>> unspawnNotes;  // ascending strumTime
  fw::Ref<fw::Sprite> strumLine;
  int curSection = 0;
  fw::Ref<fw::Object> camFollow;
  bool camZooming = false;
  std::string curSong = "";
  int gfSpeed = 1;
  double health = 1;
  int combo = 0;
  double accuracy = 0;
  double accuracyDefault = 0;
  double totalNotesHit = 0;
  double totalNotesHitDefault = 0;
  int totalPlayed = 0;
  bool ss = false;
  fw::Ref<fw::Sprite> healthBarBG;
  fw::Ref<fw::Bar> healthBar;
  double songPositionBar = 0;
  bool generatedMusic = false;
  bool startingSong = false;
  fw::Ref<HealthIcon> iconP1;
  fw::Ref<HealthIcon> iconP2;
  fw::Ref<fw::Camera> camHUD;
  fw::Ref<fw::Camera> camGame;
  std::deque<double> notesHitArray;  // ms since 1970, newest first
  int currentFrames = 0;
  std::vector<std::string> dialogue = {"dad:blah blah blah", "bf:coolswag"};
  fw::Ref<fw::Text> songName;
  bool fc = true;
  std::shared_ptr<WiggleEffect> wiggleShit;
  bool talking = true;
  int songScore = 0;
  int songScoreDef = 0;
  fw::Ref<fw::Text> scoreTxt;
  fw::Ref<fw::Text> replayTxt;
  double defaultCamZoom = 1.05;
  fw::Ref<fw::Sprite> funneEffect;
  bool inCutscene = false;
  bool triggeredAlready = false;
  bool allowedToHeadbang = false;
  fw::Ref<fw::Text> botPlayState;
  std::vector<double> saveNotes;
  bool executeModchart = false;
  fw::Ref<fw::Timer> startTimer;
  bool perfectMode = false;
  std::vector<std::shared_ptr<WiggleEffect>> luaWiggles;
  int previousFrameTime = 0;
  int lastReportedPlayheadPosition = 0;
  double songTime = 0;
  bool songStarted = false;
  int debugNum = 0;
  bool paused = false;
  bool startedCountdown = false;
  bool canPause = true;
  int nps = 0;
  int maxNPS = 0;
  bool endingSong = false;
  std::vector<double> hits;
  double offsetTest = 0;
  int timeShown = 0;
  fw::Ref<fw::Text> currentTimingShown;
  bool upHold = false;
  bool downHold = false;
  bool rightHold = false;
  bool leftHold = false;
  int mashing = 0;
  int mashViolations = 0;
  int etternaModeScore = 0;
  bool danced = false;
  // The stage props and their state (halloweenBG, phillyTrain, trainCars, fastCar, …): kept with their
  // stage, listed by name at their places in the property table.
  StageProps stageProps;

  PlayState();
  ~PlayState() override;

  // ---- Methods, in declaration order ---------------------------------------------------------------
  void addObject(const fw::Ref<fw::Basic>& object);
  void removeObject(const fw::Ref<fw::Basic>& object);
  void create() override;
  void schoolIntro(const fw::Ref<fw::Basic>& dialogueBox);
  void startCountdown();
  void startSong();
  void generateSong(const std::string& dataPath);
  static int sortByShit(const fw::Ref<Note>& obj1, const fw::Ref<Note>& obj2);
  void generateStaticArrows(int player);
  void tweenCamIn();
  void openSubState(fw::Ref<fw::SubState> subState) override;
  void closeSubState() override;
  void resyncVocals();
  void update(float elapsed) override;
  void endSong();
  void popUpScore(const fw::Ref<Note>& daNote);
  static bool NearlyEquals(double value1, double value2, double diff = 10);
  void keyShit();
  void noteMiss(int direction = 1, const fw::Ref<Note>& daNote = nullptr);
  void updateAccuracy();
  int getKeyPresses(const fw::Ref<Note>& note);
  void noteCheck(const std::vector<bool>& controlArray, const fw::Ref<Note>& note);
  void goodNoteHit(const fw::Ref<Note>& note, bool resetMashViolation = true);
  void resetFastCar();
  void fastCarDrive();
  void trainStart();
  void updateTrainPos();
  void trainReset();
  void lightningStrikeShit();
  void stepHit() override;
  void beatHit() override;

  void destroy() override;
  // "Restart Song": the same chart again from its start.
  fw::Ref<fw::State> recreate() const override { return std::make_shared<PlayState>(); }

  // ---- By-name access ------------------------------------------------------------------------------
  static const fw::PropertyTable& propertyTable();
  const fw::PropertyTable& properties() const override { return propertyTable(); }
  // The field names as listed by name: the 100 of this class in declaration order, then the bases'.
  static std::vector<std::string> fieldNames();
  // A value field by name: its value, or null (with found false) for a name no class in the chain has.
  fw::Value getField(std::string_view name, bool* found = nullptr) const;
  // Throws std::invalid_argument "Invalid field:<name>" for an unknown name, and
  // "Invalid value for field:<name>" for a value of the wrong kind (the field keeps its value).
  void setField(std::string_view name, const fw::Value& value);
  // Object fields (sprites, sounds, cameras, characters, groups) by name. A write of an object of
  // another class is refused with "Invalid value for field:<name>".
  fw::Ref<fw::Reflectable> getObject(std::string_view name) const;
  void setObject(std::string_view name, const fw::Ref<fw::Reflectable>& object);
  bool isObjectField(std::string_view name) const;
  // Methods as callable values: arguments and result as dynamic values (objects travel as null).
  using Method = std::function<fw::Value(PlayState&, const std::vector<fw::Value>&)>;
  static const std::vector<std::pair<std::string, Method>>& methods();
  static const Method* method(std::string_view name);
  // The 36 statics by name (SONG takes chart records only).
  static fw::Reflectable& statics();

 private:
  void buildStage();
  void placeCharacters();
  void buildHud();
  void buildSongPositionBar(double range);
  void lightSwitchIntro();
  void loadNextStorySong();
  void endStoryWeek(bool saveWeek);
  static void playMenuMusic();
  // A chart the play screen cannot play (entered past every menu's check, or changed on disk since):
  // the notice, and back to where the song was picked from, with nothing saved.
  void refuseChart(const std::string& failure);
  void countdownTick();
  void deathSequence();
  void notePass(const fw::Ref<Note>& daNote);
  void changePresenceInPlay(bool withLineBreak, bool timestamps);
  // "Acc: <accuracy>% | Score: <score> | Misses: <misses>", the presence state in play.
  std::string presenceScoreText() const;
  void readSongOffset(const std::string& folder);
  void scriptSync(float elapsed);
  // The script's followXOffset and followYOffset, as integers; 0 without a script.
  fw::Point scriptFollowOffset() const;
  std::optional<fw::Value> currentSection() const;
  double scrollSpeedRounded() const;
  bool isGfOpponent() const;
  void centreConfirmOffsets(fw::Sprite& receptor) const;
  int ticks() const;
  // The judgement pop-up image of that name ("sick", "combo", "num7"), in the stage's look.
  std::string popUpImage(const std::string& name) const;
  // Loads, and holds for the song, every image and sound the song can show or play once it runs, so
  // no frame of play waits on the disk.
  void preloadPlayAssets();

  static constexpr const char* SING_ANIMS[4] = {"singLEFT", "singDOWN", "singUP", "singRIGHT"};
  // The countdown's three images, normal and on the pixel stages.
  static constexpr const char* COUNTDOWN_IMAGES[3] = {"ready", "set", "go"};
  static constexpr const char* PIXEL_COUNTDOWN_IMAGES[3] = {"weeb/pixelUI/ready-pixel", "weeb/pixelUI/set-pixel",
                                                            "weeb/pixelUI/date-pixel"};

  int countdownTicks_ = 0;
  bool refused_ = false;  // refuseChart ran: nothing of the song was built, and no frame runs
  // Every note made for this song, so a chain's predecessor stays readable after it is hit and removed.
  std::vector<fw::Ref<Note>> allNotes_;
  fw::Ref<fw::Basic> dialogueBox_;
  std::vector<fw::Ref<fw::Graphic>> preloadedImages_;
  std::vector<std::shared_ptr<platform::AudioClip>> preloadedSounds_;
};
