// The gem marker of a Pong scene: shows the marker content like any marker
// handler, and the first time the gem is found it serves the first ball.
// Losing the gem never stops the game; finding it again serves nothing.
#pragma once

#include "ar/marker_event_handler.h"
#include "games/pong/pong_game_manager.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class PongMarker : public MarkerEventHandler {
 public:
  Handle<PongGameManager> gameManager;

  static void Bind(TypeBuilder<PongMarker>& t);

 protected:
  void OnMarkerFound() override;

 private:
  bool trackerFound = false;
  MissingRefs missing_;
};

}  // namespace gemar
