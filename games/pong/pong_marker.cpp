/*
 * Runs the base marker handling on each find, then uses a latch to ask the game manager for a ball
 * on the first find only.
 */
#include "games/pong/pong_marker.h"

#include "platform/reflect/bind.h"

namespace gemar {

void PongMarker::OnMarkerFound() {
  MarkerEventHandler::OnMarkerFound();
  if (trackerFound) return;
  trackerFound = true;
  if (PongGameManager* m = gameManager.get()) m->CreateBall();
  else missing_.Report(*this, "gameManager");
}

void PongMarker::Bind(TypeBuilder<PongMarker>& t) {
  t.Base<MarkerEventHandler>()
      .Required("gameManager", &PongMarker::gameManager)
      .State("trackerFound", &PongMarker::trackerFound);
}

}  // namespace gemar
