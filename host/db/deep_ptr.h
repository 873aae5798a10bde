// An owned value held apart (null until made), copied with its holder: for the parts of database objects that few
// objects have, so that the many without them stay small and a copy (undo's) still copies them whole.
#pragma once

#include <memory>

namespace host::db {

template <class T>
class DeepPtr {
public:
    DeepPtr() = default;
    DeepPtr(const DeepPtr& other) : value_(other.value_ ? std::make_unique<T>(*other.value_) : nullptr) {}
    DeepPtr(DeepPtr&&) noexcept = default;
    DeepPtr& operator=(const DeepPtr& other) {
        if (this != &other) value_ = other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
        return *this;
    }
    DeepPtr& operator=(DeepPtr&&) noexcept = default;

    explicit operator bool() const { return value_ != nullptr; }
    const T* get() const { return value_.get(); }
    const T* operator->() const { return value_.get(); }
    T* operator->() { return value_.get(); }
    const T& operator*() const { return *value_; }
    T& operator*() { return *value_; }
    // The value, made empty first when there is none.
    T& make() {
        if (!value_) value_ = std::make_unique<T>();
        return *value_;
    }

private:
    std::unique_ptr<T> value_;
};

}  // namespace host::db
