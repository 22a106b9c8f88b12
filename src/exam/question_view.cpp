/*
 * Shows one question image at a time inside a scroll view. Each show() drops the old image, loads
 * the next, places and sizes it, then prefetches the one after it. Entry and later showings use
 * different positions and width limits.
 */
#include "exam/question_view.h"

#include "app/form.h"
#include "platform/resources/resources.h"

namespace kelvora {

namespace {
constexpr double kHeightLimit = 1940;  // every fit in a test scene uses it
}

// With folder "image/mana/" and ext ".png", question 7 gives "image/mana/7.png".
std::string QuestionImages::path(int n) const { return folder + std::to_string(n) + ext; }

QuestionView::QuestionView(const kv::Metrics& m, const TestLayout& l, QuestionImages images)
    : layout_(l), images_(std::move(images)) {
  kv::ScrollViewSpec vs;
  vs.x = 160;
  vs.y = l.viewY;
  vs.anchorY = l.viewAnchorY;
  vs.width = m.actualContentWidth;
  vs.height = l.viewHeight;
  vs.horizontal = l.viewScrollsX;
  vs.vertical = l.viewScrollsY;
  view_ = kv::newScrollView(nullptr, vs);
}

void QuestionView::show(int n, bool atEntry) {
  kv::remove(image_);
  image_.reset();
  const std::string file = images_.path(n);
  if (images_.fixedWidth && images_.fixedHeight) {
    // A question listed in tallerHeights takes its own height; the others share fixedHeight, and
    // the width is the same for both.
    auto taller = images_.tallerHeights.find(n);
    const double h = taller != images_.tallerHeights.end() ? taller->second : *images_.fixedHeight;
    image_ = kv::newImageRect(&view_->content(), file, *images_.fixedWidth, h);
  } else {
    image_ = kv::newImage(&view_->content(), file);
  }
  // Anchored at its top centre, so a longer image grows downwards from imageTop.
  image_->setAnchor(0.5, 0);
  image_->setPosition(atEntry ? images_.entryX : images_.laterX, layout_.imageTop);
  if (!images_.fixedWidth)
    fitScale(*image_, image_->naturalWidth(), image_->naturalHeight(),
             atEntry ? images_.entryFitWidth : images_.laterFitWidth, kHeightLimit);
  // The next button shows the next question: decoded while this one is read.
  kv::prefetchImages({images_.path(n + 1)});
}

void QuestionView::scrollToTop() { view_->scrollTo(std::nullopt, 0); }

}  // namespace kelvora
