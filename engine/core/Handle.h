// Weak handle to a scene object or component: reads as none once the target is
// destroyed (at the end of the frame in which Destroy was called), so a reference
// that may outlive its target never dangles.
#pragma once

#include <memory>

namespace engine {

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  // T must derive from GameObject or Component (both are shared-from-this).
  Handle(T* target) {
    if (target != nullptr) {
      alive_ = target->weak_from_this();
      raw_ = target;
    }
  }
  template <class U>
  Handle(const Handle<U>& other) : alive_(other.alive_), raw_(other.raw_) {}

  T* Get() const { return alive_.expired() ? nullptr : raw_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() { *this = Handle(); }

 private:
  template <class U>
  friend class Handle;
  std::weak_ptr<const void> alive_;
  T* raw_ = nullptr;
};

}  // namespace engine
