#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {

// A data asset: authored data shared by the whole run (levels, task groups, items, settings).
// Assets are loaded once, may be changed in place at run time, and hear OnEnable when loaded
// and OnDisable at quit.
class Asset : public Object {
  ENGINE_TYPE(Asset, Object)

 public:
  Asset() = default;
  explicit Asset(std::string name) : name_(std::move(name)) {}

  const std::string& name() const override { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  // The content address it was loaded from (empty for assets made in code).
  const std::string& address() const { return address_; }
  void SetAddress(std::string a) { address_ = std::move(a); }

  virtual void OnEnable() {}
  virtual void OnDisable() {}

 private:
  std::string name_;
  std::string address_;
};

}  // namespace engine
