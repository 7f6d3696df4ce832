#pragma once
// Intrusive reference counting for nodes, actions, textures and other engine objects.
// Factories return RefPtr<T>; a parent holds its children; game code never retains by hand.
#include <cstddef>
#include <utility>

namespace eng {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++refCount_; }
    void release() {
        if (--refCount_ == 0) delete this;
    }
    int getReferenceCount() const { return refCount_; }

private:
    int refCount_ = 0;
};

template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Taking a raw pointer into ownership is spelled out: RefPtr<T>(p).
    explicit RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <typename U>
    RefPtr(const RefPtr<U>& o) : p_(o.get()) { if (p_) p_->retain(); }
    ~RefPtr() { if (p_) p_->release(); }

    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // Handing out the raw pointer is spelled out too: get().
    template <typename U>
    bool operator==(const RefPtr<U>& o) const { return p_ == o.get(); }
    bool operator==(const T* o) const { return p_ == o; }
    bool operator==(std::nullptr_t) const { return p_ == nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

private:
    T* p_ = nullptr;
};

// Creates a T and runs its initialiser with the arguments; null when init() fails.
// Usage inside a class: static RefPtr<Foo> create(int a) { return eng::makeInit<Foo>(a); }
// where Foo has `bool init(int a)`.
template <typename T, typename... Args>
RefPtr<T> makeInit(Args&&... args) {
    RefPtr<T> obj(new T());
    if (!obj->init(std::forward<Args>(args)...)) return nullptr;
    return obj;
}

template <typename T, typename U>
RefPtr<T> dynamicCast(const RefPtr<U>& p) { return RefPtr<T>(dynamic_cast<T*>(p.get())); }

}  // namespace eng
