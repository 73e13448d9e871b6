// Handles: references between objects that read as null once the object is gone.
// Every GameObject and Component derives from Object; a Handle<T> keeps a weak
// token of the object, so code tests `if (auto* p = handle.get())` and never
// follows a dangling pointer.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace gemar {

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() {
    if (token_) expirations_.fetch_add(1, std::memory_order_relaxed);
  }

  // False once the object has been destroyed (its handles read null).
  bool alive() const { return token_ != nullptr; }
  std::weak_ptr<const int> token() const { return token_; }

  // Counts the objects that have gone, in any world, so far. Code on a hot path may keep
  // plain pointers beside its handles and look at the handles again only when this has
  // moved since it last did.
  static uint64_t Expirations() { return expirations_.load(std::memory_order_relaxed); }

 protected:
  // Marks the object destroyed: every handle to it reads null from now on.
  void Expire() {
    token_.reset();
    expirations_.fetch_add(1, std::memory_order_relaxed);
  }

 private:
  std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
  inline static std::atomic<uint64_t> expirations_{0};
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) : ptr_(p), token_(p ? p->token() : std::weak_ptr<const int>{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

  T* get() const { return token_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  // True when the handle was given an object (even one since destroyed).
  bool assigned() const { return ptr_ != nullptr; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const int> token_;
};

}  // namespace gemar
