/*
 * Adds the behaviours of the marker layer to the type registry, each under a string equal to its
 * class name. The registry gets their fields, saved state and checks from the static Bind of each
 * class. Apart from the base class going first, the groups below only sort the list by use.
 */
#include "ar/register.h"

#include "ar/delayed_tracking_lost.h"
#include "ar/disable_on_any_marker_found.h"
#include "ar/enable_object_image_target.h"
#include "ar/look_at_camera.h"
#include "ar/look_at_image_marker_extension.h"
#include "ar/marker_event_handler.h"
#include "ar/object_mouse_click.h"
#include "ar/object_spawn_image_target.h"
#include "ar/tap_enable_disable.h"
#include "ar/timed_visibility.h"
#include "ar/v_button.h"
#include "ar/vb_anim.h"
#include "ar/vbtn.h"
#include "ar/camera_settings_custom.h"
#include "ar/toggle_activation_instructions.h"
#include "platform/reflect/bind.h"

namespace gemar {

void RegisterAr(TypeRegistry& registry) {
  // The base first: the marker behaviours inherit its fields.
  registry.Add<MarkerEventHandler>("MarkerEventHandler");
  // This type and the next four derive from MarkerEventHandler and name it as their base in Bind,
  // so they must stay below its registration.
  registry.Add<DelayedTrackingLost>("DelayedTrackingLost");
  registry.Add<DelayedTrackingLostSensation>("DelayedTrackingLostSensation");
  registry.Add<EnableObjectImageTarget>("EnableObjectImageTarget");
  registry.Add<ObjectSpawnImageTarget>("ObjectSpawnImageTarget");
  registry.Add<LookAtImageMarkerExtension>("LookAtImageMarkerExtension");
  // Derives from Behaviour and only listens to the markerFound lists of the handlers, so it
  // inherits none of their fields.
  registry.Add<DisableOnAnyMarkerFound>("DisableOnAnyMarkerFound");
  // The gem's printed buttons.
  registry.Add<vButton>("vButton");
  registry.Add<vbtn>("vbtn");
  registry.Add<vb_anim>("vb_anim");
  // Timed and tap visibility.
  registry.Add<DelayObjectView>("DelayObjectView");
  // Shares OnceAfterDelay with DelayObjectView. That class is abstract and not registered, so both
  // name Behaviour as their base in Bind.
  registry.Add<HIdeObjectScript>("HIdeObjectScript");
  registry.Add<DefaultDisabler>("DefaultDisabler");
  registry.Add<AutoDisabler>("AutoDisabler");
  registry.Add<AutoAttach>("AutoAttach");
  registry.Add<ObjectMouseClick>("ObjectMouseClick");
  registry.Add<TapEnableDisable>("TapEnableDisable");
  registry.Add<LookAtCamera>("LookAtCamera");
  registry.Add<CameraSettingsCustom>("CameraSettingsCustom");
  registry.Add<ToggleActivationInstructions>("ToggleActivationInstructions");
  registry.Add<InstructionsOverlay>("InstructionsOverlay");
  registry.Add<ToggleActivationInstructionsMain>("ToggleActivationInstructionsMain");
  registry.Add<ToggleActivationInstructionsPaint>("ToggleActivationInstructionsPaint");
  registry.Add<ToggleActivationInstructionsSensation>("ToggleActivationInstructionsSensation");
}

}  // namespace gemar
