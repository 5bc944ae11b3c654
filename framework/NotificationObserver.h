#pragma once

#include <string>

#include "gfx/Ref.h"

namespace bv {

// A handler: a method of the observing object that takes the delivered object.
using NotificationHandler = void (gfx::Ref::*)(gfx::Ref* object);

// Turns a method of any engine-object class into a NotificationHandler.
template <typename T>
NotificationHandler notificationHandler(void (T::*method)(gfx::Ref*)) {
    return static_cast<NotificationHandler>(method);
}

// One registration of the notification centre. Keeps a reference to its target
// and to its sender (when there is one) for as long as it exists.
class NotificationObserver {
  public:
    NotificationObserver(gfx::Ref* target, NotificationHandler selector, const std::string& name,
                         gfx::Ref* sender);
    NotificationObserver(const NotificationObserver&) = delete;
    NotificationObserver& operator=(const NotificationObserver&) = delete;
    virtual ~NotificationObserver();

    gfx::Ref* getTarget() const { return target_; }
    gfx::Ref* getSender() const { return sender_; }
    const std::string& getName() const { return name_; }

    // Calls the handler with `object`, or with the sender when `object` is
    // null; does nothing without a target. The target and sender are held for
    // the duration of the call, so a handler may remove its own registrations.
    void performSelector(gfx::Ref* object);

  private:
    gfx::Ref* target_;
    NotificationHandler selector_;
    std::string name_;
    gfx::Ref* sender_;
};

}  // namespace bv
