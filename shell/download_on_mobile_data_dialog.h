#pragma once

#include "engine/core/registry.h"
#include "shell/download_dialog.h"

// The consent dialog of the screen AdditionalContentMobileDataDialog.
class DownloadOnMobileDataDialog : public DownloadDialog {
  ENGINE_TYPE(DownloadOnMobileDataDialog, DownloadDialog)

 public:
  DownloadOnMobileDataDialog() { myId = DialogIDs::AdditionalContentMobileDataDialog; }
};
