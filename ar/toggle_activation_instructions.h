// Instruction overlays on marker objects: while the gem is not seen, a hint
// overlay (`instuctions`) shows how to find it; when the marker is seen, the
// overlay hides, a sound plays and the scene's own controls appear. Each class
// reacts to a marker status change through OnMarkerStatusChanged, which the
// marker calls when its status changes (not on repeated reports: a camera
// reports every frame). The three variants are marker handlers too, and their
// base found / lost step runs on every report as for any marker handler.
#pragma once

#include "ar/marker_event_handler.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"

namespace gemar {

// The plain overlay: a behaviour beside the marker's ImageTarget.
class ToggleActivationInstructions : public Behaviour {
 public:
  Handle<GameObject> instuctions;
  Handle<GameObject> textInfo;
  Handle<Button> changeBtn;
  Handle<AudioSource> audioSource;

  void OnMarkerStatusChanged(TrackingStatus previousStatus, TrackingStatus newStatus);
  static void Bind(TypeBuilder<ToggleActivationInstructions>& t);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Handle<ImageTarget> marker;
  TrackingStatus last_ = TrackingStatus::NoPose;
};

// What the variants share: the marker found at start, and the overlay's
// reaction after the base step of each changed status.
class InstructionsOverlay : public MarkerEventHandler {
 public:
  Handle<GameObject> instuctions;
  Handle<AudioSource> audioSource;

  virtual void OnMarkerStatusChanged(TrackingStatus previousStatus, TrackingStatus newStatus) = 0;
  static void Bind(TypeBuilder<InstructionsOverlay>& t);

 protected:
  void Start() override;
  void OnTrackableStatusChanged(TrackingStatus previous, TrackingStatus next) override;
  Handle<ImageTarget> marker;
};

class ToggleActivationInstructionsMain : public InstructionsOverlay {
 public:
  Handle<GameObject> showOnPlay;
  void OnMarkerStatusChanged(TrackingStatus previousStatus, TrackingStatus newStatus) override;
  static void Bind(TypeBuilder<ToggleActivationInstructionsMain>& t);

 protected:
  void Start() override;
};

class ToggleActivationInstructionsPaint : public InstructionsOverlay {
 public:
  Handle<GameObject> showOnPlay;
  void OnMarkerStatusChanged(TrackingStatus previousStatus, TrackingStatus newStatus) override;
  static void Bind(TypeBuilder<ToggleActivationInstructionsPaint>& t);
};

class ToggleActivationInstructionsSensation : public InstructionsOverlay {
 public:
  Handle<Button> changeBtn;
  void OnMarkerStatusChanged(TrackingStatus previousStatus, TrackingStatus newStatus) override;
  static void Bind(TypeBuilder<ToggleActivationInstructionsSensation>& t);
};

}  // namespace gemar
