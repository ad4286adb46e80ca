#include "services/ad_unit_id.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_ENUM(AdUnitId::AdType, {"Interstitial", AdUnitId::AdType::Interstitial},
                     {"NativeInterstitial", AdUnitId::AdType::NativeInterstitial},
                     {"RewardedInterstitial", AdUnitId::AdType::RewardedInterstitial},
                     {"RewardedVideo", AdUnitId::AdType::RewardedVideo}, {"Banner", AdUnitId::AdType::Banner},
                     {"NativeBanner", AdUnitId::AdType::NativeBanner}, {"AppOpen", AdUnitId::AdType::AppOpen},
                     {"InGameAdd", AdUnitId::AdType::InGameAdd})

ENGINE_REGISTER_TYPE(AdUnitId) {
  t.Field("remoteConfigId", &AdUnitId::remoteConfigId);
  t.Field("adType", &AdUnitId::adType);
}
