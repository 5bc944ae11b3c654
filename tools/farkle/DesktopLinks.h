#pragma once
// The menu's "More games" and "Feedback" on the desktop: each opens the address the build was
// given (FARKLE_MORE_GAMES_URL, FARKLE_FEEDBACK_URL: a web page or a mailto: address) in the
// desktop's standard opener, and is not shown when the build gave none. Every other call into
// a Java host does nothing here, as without this bridge.

#include <string>

#include "framework/HostBridge.h"

class DesktopLinks : public bv::HostBridge {
  public:
    DesktopLinks(std::string moreGames, std::string feedback)
        : moreGames_(std::move(moreGames)), feedback_(std::move(feedback)) {}

    void callVoid(bv::HostChannel channel, const char* name, const char* signature,
                  const bv::HostArgs& args) override;
    bool provides(bv::HostChannel channel, const char* name) override;

  private:
    // The address a call stands for ("" when none).
    const std::string& addressFor(bv::HostChannel channel, const char* name) const;

    std::string moreGames_, feedback_;
};
