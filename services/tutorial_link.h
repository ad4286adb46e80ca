#pragma once

// The two questions the ads ask of the tutorial, and their only way to it: services/ includes
// nothing of the tutorial, which installs its own form of this link when the game starts. The
// bodies here are the answers of a game without a tutorial controller.
class TutorialLink {
 public:
  virtual ~TutorialLink() = default;

  // The installed link, or the tutorial-less answers when none is installed.
  static TutorialLink& Get();
  // Installs `link` (null: none) and returns the one it replaces.
  static TutorialLink* Install(TutorialLink* link);

  // The tutorial controller exists and the tutorial of the current index is not finished.
  virtual bool IsTutorialUnfinished() const { return false; }
  // The tutorial controller exists and the current level's tutorial is running.
  virtual bool IsTutorialActiveOnLevel() const { return false; }
};
