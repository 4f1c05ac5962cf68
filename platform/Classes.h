// Objects, components with ownership, and events as method references.
#pragma once

#include "platform/Types.h"

#include <functional>
#include <memory>
#include <vector>

namespace quoril {

/// Root of every platform object. Class names are those the stored window descriptions use.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
    virtual const char* ClassName() const { return "TObject"; }
};

/// An event: a callable that may be unassigned. Call sites test Assigned() before calling.
template <class Signature>
class TEvent {
public:
    TEvent() = default;
    template <class F>
    TEvent(F f) : fn_(std::move(f)) {}
    explicit operator bool() const { return static_cast<bool>(fn_); }
    bool Assigned() const { return static_cast<bool>(fn_); }
    template <class... A>
    decltype(auto) operator()(A&&... args) const { return fn_(std::forward<A>(args)...); }

private:
    std::function<Signature> fn_;
};

/// Binds a method of an object into an event: the usual way a window connects its handlers.
template <class Obj, class R, class... A>
auto MethodOf(Obj* object, R (Obj::*method)(A...)) {
    return [object, method](A... args) -> R { return (object->*method)(std::forward<A>(args)...); };
}

using TNotifyEvent = TEvent<void(TObject* Sender)>;

/// A component: named, with a 32-bit Tag, and owned by another component that frees it.
/// Components are created with `new` and handed to their owner; one without an owner is
/// freed by whoever created it.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    const char* ClassName() const override { return "TComponent"; }

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(static_cast<size_t>(index)); }

    const UnicodeString& Name() const { return name_; }
    void SetName(const UnicodeString& name) { name_ = name; }
    int32_t Tag() const { return tag_; }
    void SetTag(int32_t tag) { tag_ = tag; }

    /// True while a stored description is being read into this component.
    bool Loading() const { return loading_; }
    void SetLoading(bool loading) { loading_ = loading; }
    /// Called once the stored properties have been read.
    virtual void Loaded() { loading_ = false; }

    /// Removes a component from this owner's list without freeing it.
    void RemoveComponent(TComponent* component);
    void InsertComponent(TComponent* component);

private:
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    UnicodeString name_;
    int32_t tag_ = 0;
    bool loading_ = false;
    bool destroying_ = false;
};

}  // namespace quoril
