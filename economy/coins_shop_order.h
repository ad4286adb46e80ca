#pragma once

#include <string>

#include "engine/core/asset.h"
#include "engine/core/registry.h"

// An order of the coin shop as a data asset; it has no fields of its own.
class CoinsShopOrder : public engine::Asset {
  ENGINE_TYPE(CoinsShopOrder, engine::Asset)

 public:
  std::string GetJson() const;
  void LoadFromJson(const std::string& json);
};
