#pragma once

#include "engine/core/registry.h"
#include "shell/download_dialog.h"

// The consent dialog of the screen AdditionalContentWifiDialog.
class DownloadOnWifiDialog : public DownloadDialog {
  ENGINE_TYPE(DownloadOnWifiDialog, DownloadDialog)

 public:
  DownloadOnWifiDialog() { myId = DialogIDs::AdditionalContentWifiDialog; }
};
