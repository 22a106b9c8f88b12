// The explanation viewer: the current question's explanation image in a full-screen scroll
// view, with a close button under the image.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/runtime.h"
#include "platform/widgets/widgets.h"

namespace kelvora {

class ExplanationViewer {
 public:
  // The layer lands on the stage, where the scene manager adopts it.
  explicit ExplanationViewer(std::string folder)
      : folder_(std::move(folder)), layer_(kv::newGroup(nullptr)) {}

  // Opens question n's explanation (`fbahas`); onClose runs when its close button closes it.
  void open(const kv::Metrics& m, int n, std::function<void()> onClose);
  void close();  // `tutupbahas`
  bool isOpen() const { return scbahas != nullptr; }

 private:
  std::string folder_;
  kv::GroupPtr layer_;
  std::shared_ptr<kv::ScrollView> scbahas, closed_;
  std::shared_ptr<kv::Image> pembahasan;
  std::shared_ptr<kv::Button> bbahas2;
};

}  // namespace kelvora
