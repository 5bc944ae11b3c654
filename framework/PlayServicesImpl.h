#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/GameServices.h"

namespace bv {

// The process's games-services object: empty until the first activity
// creation, replaced at every activity creation. Callers get a shared handle,
// so a replacement on the activity's thread never destroys an object another
// thread is still calling; the previous object goes when its last call ends.
std::shared_ptr<games::GameServices> gameServices();
void replaceGameServices(std::unique_ptr<games::GameServices> services);

// The platform implementation behind PlayServices; no state of its own.
class PlayServicesImpl {
  public:
    void signIn();
    bool isSignIn();
    // The activity's "isPlayServicesAvailable"; false when it cannot be asked.
    bool isAvailable();
    bool isInitialized() { return true; }
};

}  // namespace bv
