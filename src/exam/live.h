// The live test template: one timed multiple-choice test scene, and the row of values that
// makes one test of it (teknis, manajerial, sosio).
//
// Later test generations derive from LiveTest and override only where they differ: the
// layout, the frame, the question image, the strip colours, the cell touch, autoscroll, the
// scoring, the overlay, the key button, the ad schedule and the exits.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/form.h"
#include "platform/display/display.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/widgets/widgets.h"

namespace kelvora {

// One test of the template, as a row of values.
struct LiveTestConfig {
  std::string scene;              // scene name, e.g. "teknis"
  std::string title;              // shown under the top bar
  double titleSize = 18;          // "paragon.ttf" size of the title
  std::string key;                // name of the answer key in the app's data
  int minutes = 0;                // countdown at entry
  std::string questionFolder;     // e.g. "image/teknis/"
  std::string questionExt;        // ".jpg" or ".png"
  std::string explanationFolder;  // explanation images, always ".png"
  std::vector<double> adDelays;   // ms after entry
  std::string exitScene = "menuawal";
};

// Places that depend on the screen, in content units.
struct TestLayout {
  double scheight = 0;   // question view height
  double viewTop = 0;    // question view top edge
  double imageTop = 0;   // question image top edge inside the view
  double answerRow = 0;  // centre y of the answer buttons
  double stripY = 0;     // question strip centre y
  double bottomY = 0;    // bottom row centre y
  double titleY = 0;
  double clockX = 0, clockY = 0;
};

struct StripColors {
  kv::Color background;  // the strip itself
  kv::Color idle;        // any cell but the shown one while running
  kv::Color shown;       // the shown cell while running
  kv::Color outline;     // outline of the shown cell
  kv::Color correct;     // after the finish
  kv::Color wrong;       // after the finish, wrong or blank
};

class LiveTest : public kv::Scene {
 public:
  explicit LiveTest(const LiveTestConfig& cfg);
  ~LiveTest() override;

  kv::GroupPtr create() override;  // `new`
  void clean() override;

  // The scene's roles, by their names.
  void waktu();
  void fawalselesai();
  void selesai();
  void penilaian();
  void soal1(int n);
  void pilihan1(int n);
  void set1() { set(current_, 0); }
  void set2() { set(current_, 1); }
  void set3() { set(current_, 2); }
  void set4() { set(current_, 3); }
  void set5() { set(current_, 4); }
  void tombola() { tombol(0, false); }
  void tombolb() { tombol(1, false); }
  void tombolc() { tombol(2, false); }
  void tombold() { tombol(3, false); }
  void tombole() { tombol(4, false); }
  void jtombola() { tombol(0, true); }
  void jtombolb() { tombol(1, true); }
  void jtombolc() { tombol(2, true); }
  void jtombold() { tombol(3, true); }
  void jtombole() { tombol(4, true); }
  void keluarj();
  void keluarjbenar();
  void setcolor(int n);
  void savebenar();
  void savesalah();
  void savekosong();
  void fbahas();
  void tutupbahas();

  const LiveTestConfig& config() const { return cfg_; }
  int questionCount() const { return static_cast<int>(k_.size()); }
  int current() const { return current_; }
  bool running() const { return running_; }

 protected:
  enum class Exit { Lanjut, Continue, Home };

  // Where later generations differ.
  virtual TestLayout layout(const kv::Metrics& m) const;
  virtual void drawFrame();
  virtual StripColors stripColors() const;
  // The question image of n inside the question view; atEntry for question 1 during `new`.
  virtual void placeQuestion(int n, bool atEntry);
  virtual bool cellTouch(int i, const kv::TouchEvent& e);
  virtual void autoscroll(int n);
  virtual void scoreQuestions();       // counts, result colours and marks
  virtual void drawOverlayControls();  // veil, result image, key and "Lanjut" buttons
  virtual void drawOverlayResults();   // shown score and result columns
  virtual void onKeyButton();
  virtual void armAdSchedule();
  virtual void adAction();
  virtual void finishAd() { adAction(); }
  virtual std::string exitTo(Exit) const { return cfg_.exitScene; }
  virtual std::string finishAlertText() const;
  virtual void drawBottomRow();
  virtual void drawExplanationButton();

  // Helpers that generations share.
  void set(int n, int letter);  // `set1`..`set5` of question n
  void tombol(int letter, bool highlighted);
  void markCell(int i, bool correct);
  void revealKey(double fadeMs);  // shows the continue button, fades the overlay out
  void showHomeAlert();
  void leave(Exit e);
  // Wraps a callback so that it does nothing once this scene is gone.
  std::function<void()> guard(std::function<void()> fn) const;

  LiveTestConfig cfg_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  // State that `new` makes.
  std::vector<std::string> k_;  // answer key
  bool running_ = false;
  int benar_ = 0, salah_ = 0, kosong_ = 0;
  int benar1 = 0, salah1 = 0, kosong1 = 0;
  int current_ = 1;
  int menit_ = 0, detik_ = 0;
  TestLayout lay_;
  kv::Metrics m_;
  StripColors colors_;

  // Layers.
  kv::GroupPtr group_;                     // scene group
  kv::GroupPtr overlay_;                   // result overlay
  kv::GroupPtr explanation_;               // explanation layer
  std::shared_ptr<kv::ScrollView> view_;   // question view
  std::shared_ptr<kv::ScrollView> strip_;  // question strip

  // Elements.
  std::shared_ptr<kv::Text> clock_;
  std::shared_ptr<kv::Image> question_;
  std::array<std::shared_ptr<kv::Button>, 5> j_{};
  std::vector<std::shared_ptr<kv::Button>> oldButtons_;  // kept until the next rebuild
  std::vector<std::shared_ptr<kv::RectShape>> cells_;
  std::vector<std::shared_ptr<kv::Text>> letters_;  // chosen-letter row
  std::shared_ptr<kv::Image> gbenar, gsalah;
  std::shared_ptr<kv::Button> finishButton_, homeButton_, continueButton_, bbahas;
  std::shared_ptr<kv::ScrollView> scbahas, closedViewer_;
  std::shared_ptr<kv::Image> pembahasan;
  std::shared_ptr<kv::Button> bbahas2;

  // Timers and fades.
  kv::TimerHandle countdown_;
  std::vector<kv::TimerHandle> adTimers_;
  kv::TimerHandle tim4;
  kv::TransitionHandle trans3;
};

}  // namespace kelvora
