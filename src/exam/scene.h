// The test scene: one timed multiple-choice test, composed of its parts (layout, question
// view, answer row, strip, countdown, scoring, result overlay, explanation viewer, ad schedule,
// exits, score files). As it stands it is the live template; a later generation derives from
// it and overrides only where it differs. Each test is one row of values (TestSpec).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "exam/ad_schedule.h"
#include "exam/answer_row.h"
#include "exam/countdown.h"
#include "exam/explanation.h"
#include "exam/key.h"
#include "exam/layout.h"
#include "exam/overlay.h"
#include "exam/question_view.h"
#include "exam/strip.h"
#include "platform/scene/scene.h"

namespace kelvora {

// Where the test is left to, by way out.
struct TestExits {
  std::string lanjut = "menuawal";  // the overlay's continue button
  std::string cont = "menuawal";    // the continue button, shown with the key
  std::string home = "menuawal";    // "Ya" of the home alert
};

// The three score files that receive the correct, wrong and blank counts.
struct ScoreFiles {
  std::string benar = "tkdbenar1.data";
  std::string salah = "tkdsalah1.data";
  std::string kosong = "tkdkosong1.data";
};

// One test, as a row of values.
struct TestSpec {
  std::string scene;           // scene name, e.g. "teknis"
  std::string title;           // shown under the top bar
  double titleSize = 18;       // "paragon.ttf" size of the title
  std::string key;             // name of the answer key in the app's data
  int minutes = 0;             // countdown at entry
  std::string questionFolder;  // e.g. "image/teknis/"
  std::string questionExt = ".png";
  std::string explanationFolder;  // explanation images (".png"); empty: no explanation viewer
  std::vector<double> adDelays;   // ms after entry
  TestExits exits;
  ScoreFiles files;
};

class TestScene : public kv::Scene {
 public:
  explicit TestScene(TestSpec spec);
  ~TestScene() override;

  kv::GroupPtr create() override;  // `new`
  void clean() override;
  // Its guarded callbacks (buttons, alerts, timers) do nothing from the start of a change.
  void leaving() override { alive_.reset(); }

  // The scene's roles, by their names.
  void fawalselesai();
  void selesai();
  void penilaian();
  void soal1(int n);
  void pilihan1(int n);
  void keluarj();
  void keluarjbenar();
  void setcolor(int n);
  void fbahas();
  void tutupbahas();

  const TestSpec& spec() const { return spec_; }
  int questionCount() const { return static_cast<int>(k_.size()); }
  int current() const { return current_; }
  bool running() const { return running_; }

 protected:
  enum class Exit { Lanjut, Continue, Home };

  // Where generations differ.
  virtual TestLayout layout(const kv::Metrics& m) const;
  virtual void drawFrame();
  virtual StripStyle stripStyle() const;
  virtual QuestionImages questionImages() const;
  virtual void onQuestionShown(int n) {}
  virtual void scoreQuestions();  // counts, result colours and marks
  virtual OverlaySpec overlay() const;
  virtual void onKeyButton() { revealKey(200); }
  virtual void armAdSchedule();
  virtual void adAction();
  virtual bool adOnFinish() const { return true; }
  virtual bool adOnHome() const { return true; }
  virtual void saveScores();  // `savebenar`, `savesalah`, `savekosong`
  virtual std::string finishAlertText() const;
  virtual void drawBottomRow();

  // Helpers that generations share.
  void set(int n, int letter);    // `set1`..`set5` of question n
  void revealKey(double fadeMs);  // shows the continue button, fades the overlay out
  void showHomeAlert();
  void leave(Exit e);
  // Wraps a callback so that it does nothing once this scene is gone.
  std::function<void()> guard(std::function<void()> fn) const;
  // The frame's texts: the header line and the test title (the clock is the countdown's).
  void drawHeaderLine();
  void drawTitle();
  void drawClock();

  TestSpec spec_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  // State that `new` makes.
  AnswerKey k_;  // answer key
  bool running_ = false;
  ScoreSheet sheet_;  // the scoring pass, at the finish
  int benar_ = 0, salah_ = 0, kosong_ = 0;
  int benar1 = 0, salah1 = 0, kosong1 = 0;  // what the score files receive
  int current_ = 1;
  TestLayout lay_;
  kv::Metrics m_;

  // Layers and parts.
  kv::GroupPtr group_;  // scene group
  std::unique_ptr<ResultOverlay> overlay_;
  std::unique_ptr<ExplanationViewer> explanation_;
  std::unique_ptr<Strip> strip_;
  std::unique_ptr<QuestionView> view_;
  std::unique_ptr<AnswerRow> answers_;
  std::unique_ptr<Countdown> countdown_;
  AdSchedule ads_;

  std::shared_ptr<kv::Button> finishButton_, homeButton_, continueButton_, bbahas;
  kv::TimerHandle tim4;
};

}  // namespace kelvora
