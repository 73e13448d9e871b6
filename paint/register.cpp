/*
 * Adds the painter, the settings panel and the line pulse to a type registry, each under its class
 * name.
 */
#include "paint/register.h"

#include "paint/ar_painter.h"
#include "paint/line_animation.h"
#include "paint/line_settings.h"
#include "platform/reflect/bind.h"

namespace gemar {

void RegisterPaint(TypeRegistry& registry) {
  registry.Add<ARPainter>("ARPainter");
  registry.Add<LineSettings>("LineSettings");
  registry.Add<LineAnimation>("LineAnimation");
}

}  // namespace gemar
