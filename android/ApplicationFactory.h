#pragma once
// Which application the Android renderer natives run.
//
// The first nativeInit makes the application with the registered factory and
// runs it on the engine's embedded host; the game registers its own when the
// library is loaded, tests register theirs. Registering again replaces the
// factory; an application already made is kept.

#include <functional>
#include <memory>

namespace gfx {
class Application;
}

namespace gfx::android {

using ApplicationFactory = std::function<std::unique_ptr<Application>()>;

void setApplicationFactory(ApplicationFactory factory);

}  // namespace gfx::android
