#pragma once
// Ref<T>: a weak handle to a scene object. It reads as empty once the object is destroyed,
// so targets that may die (an enemy a tower aims at, a barrier a minion hits) are held this
// way. Copying shares one small cell; reading allocates nothing.
#include <memory>

#include "engine/core/Object.h"

namespace vex {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) { Set(obj); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) { Set(other.Get()); }

    T* Get() const { return (life_ && life_->ptr) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { life_.reset(); ptr_ = nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }

private:
    void Set(T* obj) {
        ptr_ = obj;
        if (obj) life_ = static_cast<const Object*>(obj)->life();
        else life_.reset();
    }
    std::shared_ptr<ObjectLife> life_;
    T* ptr_ = nullptr;
};

}  // namespace vex
