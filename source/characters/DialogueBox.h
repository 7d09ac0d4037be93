#pragma once
// The dialogue cutscene before the first note of the dialogue songs: a tinted screen, a speech box with
// the song's skin, each line typed letter by letter with the speaker's portrait, advanced by any key,
// then a fade-out before the play screen's countdown.
#include <functional>
#include <string>
#include <vector>

#include "framework/SpriteGroup.h"
#include "framework/Text.h"
#include "framework/TypeText.h"

class DialogueBox : public fw::SpriteGroup<fw::Sprite> {
 public:
  // talkingRight has no effect. The lines are ":speaker:text" entries; absent or empty gives no lines.
  explicit DialogueBox(bool talkingRight = true, std::vector<std::string> dialogueList = {});

  fw::Ref<fw::Sprite> box;
  std::string curCharacter = "";
  std::vector<std::string> dialogueList;
  fw::Ref<fw::TypeText> swagDialogue;
  fw::Ref<fw::Text> dropText;
  std::function<void()> finishThing;
  fw::Ref<fw::Sprite> portraitLeft;
  fw::Ref<fw::Sprite> portraitRight;
  fw::Ref<fw::Sprite> handSelect;
  fw::Ref<fw::Sprite> bgFade;
  bool dialogueOpened = false;
  bool dialogueStarted = false;
  bool isEnding = false;

  void update(float elapsed) override;
  void cleanDialog();
  void startDialogue();

  // The song's display name as the skins are chosen by: lower-cased, spaces kept.
  const std::string& song() const { return song_; }
  // Whether this song has a dialogue skin (one of the six dialogue songs).
  bool hasDialogue() const { return static_cast<bool>(box) && static_cast<bool>(swagDialogue); }

 private:
  void startEnding();
  void finish();
  std::string song_;
  bool finished_ = false;
};
