// Behaviours: the app's components. Beyond Component they can run routines
// (coroutines resumed by the world) and delayed / repeating calls of their own
// operations by name.
//   StartCoroutine(FadeOut(), "FadeOut");  Invoke("HideHint", 2.0f);
#pragma once

#include <string>
#include <string_view>

#include "platform/run/routine.h"
#include "platform/scene/component.h"

namespace gemar {

class Behaviour : public Component {
 public:
  // Runs the routine at once up to its first wait; the world resumes it from
  // then on. An inactive object cannot start routines (a log line says so).
  void StartCoroutine(Routine routine, std::string name = "");
  void StopCoroutine(std::string_view name);
  void StopAllCoroutines();

  // Calls the named operation of this behaviour after `delay` seconds.
  void Invoke(std::string_view op, float delay);
  // Calls it after `delay`, then every `rate` seconds until cancelled.
  void InvokeRepeating(std::string_view op, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(std::string_view op);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view op) const;

  static void Bind(TypeBuilder<Behaviour>& t);
};

}  // namespace gemar
