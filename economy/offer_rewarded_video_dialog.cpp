#include "economy/offer_rewarded_video_dialog.h"

#include "engine/core/registration.h"

using VideoType = SpecialOfferRewardedVideoDialog::SpecialOfferRewardedVideoType;

ENGINE_REGISTER_ENUM(SpecialOfferRewardedVideoDialog::SpecialOfferRewardedVideoType,
                     {"Non_watchers", VideoType::Non_watchers},
                     {"Backup_offer_Level_Done", VideoType::Backup_offer_Level_Done},
                     {"Backup_offer_GamePlay", VideoType::Backup_offer_GamePlay})

ENGINE_REGISTER_TYPE(SpecialOfferRewardedVideoDialog) {}
