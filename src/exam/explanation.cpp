#include "exam/explanation.h"

#include "app/form.h"

namespace kelvora {

void ExplanationViewer::open(const kv::Metrics& m, int n, std::function<void()> onClose) {
  if (scbahas) return;  // at most one viewer
  closed_.reset();
  kv::ScrollViewSpec s;
  s.x = 160;
  s.y = 240;
  s.width = m.actualContentWidth;
  s.height = m.actualContentHeight;
  s.background = kv::Color{0.5, 0.5, 0.5, 0.5};
  scbahas = kv::newScrollView(layer_.get(), s);

  // An image taller than the screen has its top above the content origin; the scroll view's
  // range covers content on both sides of the origin, so the whole image can be scrolled to.
  pembahasan = kv::newImage(&scbahas->content(), folder_ + std::to_string(n) + ".png", 160, 240);
  fitScale(*pembahasan, pembahasan->naturalWidth(), pembahasan->naturalHeight(), 320 + 30, 1940);
  const double shownH = pembahasan->naturalHeight() * pembahasan->yScale();
  bbahas2 = kv::newButton(&scbahas->content(), "image/close.png", 70, 65, pembahasan->x(),
                          240 + 5 + shownH / 2, std::move(onClose));
}

void ExplanationViewer::close() {
  if (!scbahas) return;
  // The close button's own press got us here: keep the viewer alive until the next opening.
  closed_ = scbahas;
  scbahas->removeSelf();
  scbahas.reset();
  pembahasan.reset();
  bbahas2.reset();
}

}  // namespace kelvora
