// Weak handle to a scene object or component: reads as none once the target is
// destroyed (at the end of the frame in which Destroy was called), so a reference
// that may outlive its target never dangles. Test it (or Get()) before reaching
// through it: dereferencing a handle that reads as none is a bug and asserts.
#pragma once

#include <cassert>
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
  T* operator->() const {
    T* target = Get();
    assert(target != nullptr && "dereferenced a handle whose target is destroyed or was never set");
    return target;
  }
  T& operator*() const { return *operator->(); }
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
