#include "platform/Classes.h"

#include <algorithm>

namespace quoril {

TComponent::TComponent(TComponent* owner) {
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    destroying_ = true;
    if (owner_) owner_->RemoveComponent(this);
    // Owned components go in reverse order of insertion; each one unlinks itself first, so a
    // component that frees another owned one from its destructor is safe.
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        last->owner_ = nullptr;
        delete last;
    }
}

void TComponent::RemoveComponent(TComponent* component) {
    if (!component) return;
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it == components_.end()) return;
    components_.erase(it);
    component->owner_ = nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
    if (!component || component->owner_ == this) return;
    if (component->owner_) component->owner_->RemoveComponent(component);
    components_.push_back(component);
    component->owner_ = this;
}

}  // namespace quoril
