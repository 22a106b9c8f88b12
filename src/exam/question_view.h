// The question view: a scroll view that shows one question image at a time.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "exam/layout.h"
#include "platform/widgets/widgets.h"

namespace kelvora {

// How question n's image is named and drawn.
struct QuestionImages {
  std::string folder;          // "image/teknis/"
  std::string ext = ".png";    // the image is folder + n + ext
  double entryX = 160;         // centre x of question 1 at entry
  double laterX = 160;         // centre x of every question shown afterwards
  double entryFitWidth = 350;  // fit-scale width limits (height limit 1940, no enlargement)
  double laterFitWidth = 360;
  // A fixed drawn size in place of the fit-scale rule, and the questions drawn taller.
  std::optional<double> fixedWidth, fixedHeight;
  std::map<int, double> tallerHeights;

  std::string path(int n) const;
};

class QuestionView {
 public:
  // Made on the stage (parent nullptr), where the scene manager adopts it.
  QuestionView(const kv::Metrics& m, const TestLayout& l, QuestionImages images);

  // Replaces the image with question n's.
  void show(int n, bool atEntry);
  void scrollToTop();

  kv::ScrollView& view() { return *view_; }
  kv::Image* image() { return image_.get(); }

 private:
  TestLayout layout_;
  QuestionImages images_;
  std::shared_ptr<kv::ScrollView> view_;
  std::shared_ptr<kv::Image> image_;
};

}  // namespace kelvora
