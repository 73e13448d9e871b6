/*
 * Both public calls swap the sprite of the Image on the same object through Show. No state is
 * kept, so the latest call decides the picture.
 */
#include "games/arcade/gem_status_cirlec.h"

#include "platform/reflect/bind.h"
#include "platform/ui/canvas.h"

namespace gemar {

void GemStatusCirlec::SetCurrent() { Show(current); }
void GemStatusCirlec::Completed() { Show(completed); }

void GemStatusCirlec::Show(const std::string& sprite) {
  // The Image is looked up on each call; without one the miss is reported and nothing else
  // happens.
  if (auto* image = gameObject().GetComponent<Image>()) image->sprite = sprite;
  else missing_.Report(*this, "Image (on its own object)");
}

void GemStatusCirlec::Bind(TypeBuilder<GemStatusCirlec>& t) {
  t.Base<Behaviour>()
      .Field("current", &GemStatusCirlec::current)
      .Field("completed", &GemStatusCirlec::completed)
      .Op("SetCurrent", &GemStatusCirlec::SetCurrent)
      .Op("Completed", &GemStatusCirlec::Completed)
      .Check([](const GemStatusCirlec& s, CheckContext& ctx) {
        if (!s.gameObject().GetComponent<Image>()) ctx.Problem(s, "needs an Image on its own object");
      });
}

}  // namespace gemar
