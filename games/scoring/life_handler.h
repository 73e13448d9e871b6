// A plain lives counter for screens that bind it to on-screen controls: each
// control adds or takes one life and the count is shown in a text widget.
#pragma once

#include "platform/scene/missing_refs.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/canvas.h"

namespace gemar {

class LifeHandler : public Behaviour {
 public:
  Handle<Text> livesText;

  void IncreaseLives();
  void DecreaseLives();

  static void Bind(TypeBuilder<LifeHandler>& t);

 private:
  void Show();
  int lives = 0;
  MissingRefs missing_;
};

}  // namespace gemar
