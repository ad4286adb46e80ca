/*
 * Pairs each content category with its name as text and registers the holder's type field. Since
 * the name is also the category's content label, a string changed here has to be matched by the
 * labels in the content catalog.
 */
#include "shell/addressables_holder.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_ENUM(AddressablesHolder::AddressableType,
                     {"InteractableAssets", AddressablesHolder::AddressableType::InteractableAssets},
                     {"ZoomZoneAssets", AddressablesHolder::AddressableType::ZoomZoneAssets},
                     {"AssetBarAssets", AddressablesHolder::AddressableType::AssetBarAssets},
                     {"ActionListeners", AddressablesHolder::AddressableType::ActionListeners},
                     {"CraftingAssets", AddressablesHolder::AddressableType::CraftingAssets},
                     {"Environment", AddressablesHolder::AddressableType::Environment},
                     {"LevelUniqueEnvironment", AddressablesHolder::AddressableType::LevelUniqueEnvironment})

ENGINE_REGISTER_TYPE(AddressablesHolder) { t.Field("type", &AddressablesHolder::type); }
