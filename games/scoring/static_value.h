// The spawn count of the electric-water game, shown on its result scene
// "98 - Score". `electrictySpawned` is process-wide: the game's spawners count
// into it and the result scene reads it after the load.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/ui/canvas.h"

namespace gemar {

class StaticValue : public Behaviour {
 public:
  static constexpr const char* kResultScene = "98 - Score";
  static constexpr const char* kTextObject = "ElectricText";

  static int electrictySpawned;

  Handle<Text> final;  // found at start in the result scene

  // Only in "98 - Score": shows the count in the text of the object "ElectricText".
  void Start() override;

  static void Bind(TypeBuilder<StaticValue>& t);
};

}  // namespace gemar
