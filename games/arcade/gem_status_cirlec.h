// A stage indicator of the gem collector: an on-screen image that shows the
// `current` picture while its colour is being collected and the `completed`
// picture once ten gems of it are in. Pictures are sprite paths under assets/.
#pragma once

#include <string>

#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class Image;

// The type name keeps the spelling the ski run scene uses.
class GemStatusCirlec : public Behaviour {
 public:
  std::string current;
  std::string completed;

  void SetCurrent();
  void Completed();

  static void Bind(TypeBuilder<GemStatusCirlec>& t);

 private:
  void Show(const std::string& sprite);
  MissingRefs missing_;
};

}  // namespace gemar
