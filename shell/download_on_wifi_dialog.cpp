/*
 * Registers DownloadOnWifiDialog by name, adding no fields or methods to the registration.
 */
#include "shell/download_on_wifi_dialog.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(DownloadOnWifiDialog) {}
