#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/math.h"

namespace engine {

struct MaterialFloat {
  ENGINE_RECORD(MaterialFloat)
  std::string name;
  float value = 0;
};

struct MaterialColor {
  ENGINE_RECORD(MaterialColor)
  std::string name;
  Color value = Color::white();
};

// A texture slot: a sprite or a render texture.
struct MaterialTexture {
  ENGINE_RECORD(MaterialTexture)
  std::string name;
  Ref<Asset> value;
};

// A shared drawing material: a shader name, a main colour and named properties. Renderers hold
// a reference to it, so a change here shows on every renderer that uses it, and the change
// lasts for the run (materials are assets).
class Material : public Asset {
  ENGINE_TYPE(Material, Asset)

 public:
  // The name of the main colour property.
  static constexpr std::string_view kMainColor = "_Color";

  std::string shader = "Sprites/Default";
  Color color = Color::white();
  std::vector<MaterialFloat> floats;
  std::vector<MaterialColor> colors;
  std::vector<MaterialTexture> textures;

  Material() = default;
  explicit Material(std::string name) : Asset(std::move(name)) {}

  // The main colour with a new alpha; red, green and blue stay.
  void SetAlpha(float a) { color.a = a; }

  bool HasProperty(std::string_view name) const;
  // Unknown names read as the type's default (0, white, none) and log a warning.
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  // "_Color" is the main colour.
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, Color value);
  Asset* GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, Asset* texture);
};

}  // namespace engine
