/*
 * Keeps one registration's target and sender alive by taking a reference to each on construction
 * and giving both back on destruction, and calls the handler on request.
 */
#include "framework/NotificationObserver.h"

namespace bv {

NotificationObserver::NotificationObserver(gfx::Ref* target, NotificationHandler selector,
                                           const std::string& name, gfx::Ref* sender)
    : target_(target), selector_(selector), name_(name), sender_(sender) {
    if (target_) target_->addRef();
    if (sender_) sender_->addRef();
}

NotificationObserver::~NotificationObserver() {
    if (sender_) sender_->release();
    if (target_) target_->release();
}

void NotificationObserver::performSelector(gfx::Ref* object) {
    if (!target_ || !selector_) return;
    // Locals, not members: the handler may destroy this observer.
    gfx::RefPtr<gfx::Ref> target(target_);
    // May be empty; a delivery without an object then reaches the handler as null.
    gfx::RefPtr<gfx::Ref> sender(sender_);
    NotificationHandler selector = selector_;
    ((*target).*selector)(object ? object : sender.get());
}

}  // namespace bv
