/*
 * Keeps the marker's last status and passes each report to the subscribers whose owner still
 * exists.
 */
#include "platform/ar/image_target.h"

#include "platform/reflect/bind.h"

namespace gemar {

void ImageTarget::Subscribe(const Object* owner, std::function<void(TrackingStatus)> fn) {
  subscribers_.push_back({owner, Handle<Object>(const_cast<Object*>(owner)), std::move(fn)});
}

void ImageTarget::Unsubscribe(const Object* owner) {
  std::erase_if(subscribers_, [owner](const Subscriber& s) { return s.owner == owner; });
}

void ImageTarget::Report(TrackingStatus status) {
  status_ = status;
  // Iterates over a copy, so a handler may subscribe or unsubscribe during the report; such
  // changes count from the next one.
  auto subs = subscribers_;
  for (auto& s : subs)
    if (s.alive) s.fn(status);
}

void ImageTarget::Bind(TypeBuilder<ImageTarget>& t) {
  t.Field("marker", &ImageTarget::marker)
      .Field("width", &ImageTarget::width)
      .Field("contactShadow", &ImageTarget::contactShadow)
      .State("status", &ImageTarget::status_);
}

}  // namespace gemar
