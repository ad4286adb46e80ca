#include "services/ad_network.h"

#include "services/desktop_ad_network.h"

namespace {
// Constant-initialised, so that a network installed while the program starts is never lost.
Ads::AdNetwork* installedNetwork = nullptr;
}  // namespace

namespace Ads {

AdNetwork& AdNetwork::Get() {
  static DesktopAdNetwork desktop;
  return installedNetwork ? *installedNetwork : desktop;
}

AdNetwork* AdNetwork::Install(AdNetwork* network) {
  AdNetwork* previous = installedNetwork;
  installedNetwork = network;
  return previous;
}

}  // namespace Ads
