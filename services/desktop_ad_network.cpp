#include "services/desktop_ad_network.h"
