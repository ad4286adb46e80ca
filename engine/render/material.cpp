/*
 * Keeps a material's named floats, colours and textures in three separate lists searched by name.
 * Setters overwrite the entry found or append a new one, so they cannot fail; getters never add an
 * entry, and fall back to a default with a warning. The main colour lives in its own member, and
 * the colour accessors divert its name there before they search the list.
 */
#include "engine/render/material.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registration.h"

namespace engine {

ENGINE_REGISTER_TYPE(MaterialFloat) {
  t.Field("name", &MaterialFloat::name);
  t.Field("value", &MaterialFloat::value);
}
ENGINE_REGISTER_TYPE(MaterialColor) {
  t.Field("name", &MaterialColor::name);
  t.Field("value", &MaterialColor::value);
}
ENGINE_REGISTER_TYPE(MaterialTexture) {
  t.Field("name", &MaterialTexture::name);
  t.Field("value", &MaterialTexture::value);
}
ENGINE_REGISTER_TYPE(Material) {
  t.Field("shader", &Material::shader);
  t.Field("color", &Material::color);
  t.Field("floats", &Material::floats);
  t.Field("colors", &Material::colors);
  t.Field("textures", &Material::textures);
}

namespace {

// A linear search where the first match wins. The list type is deduced, so const getters receive
// const iterators and setters writable ones.
template <class P>
auto FindProperty(P& list, std::string_view name) {
  return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.name == name; });
}

void WarnMissing(const Material& m, std::string_view name) {
  Debug::LogWarning("Material '" + m.name() + "' has no property \"" + std::string(name) + "\"");
}

}  // namespace

// True when the name is in any of the lists, so it does not tell which getter will find it: a name
// set as a float still reads as missing through GetColor.
bool Material::HasProperty(std::string_view name) const {
  return name == kMainColor || FindProperty(floats, name) != floats.end() ||
         FindProperty(colors, name) != colors.end() || FindProperty(textures, name) != textures.end();
}

float Material::GetFloat(std::string_view name) const {
  auto it = FindProperty(floats, name);
  if (it != floats.end()) return it->value;
  WarnMissing(*this, name);
  return 0;
}

// Appending may reallocate the list, so pointers or iterators into it must not be kept across a
// call that adds a name.
void Material::SetFloat(std::string_view name, float value) {
  auto it = FindProperty(floats, name);
  if (it != floats.end())
    it->value = value;
  else
    floats.push_back({std::string(name), value});
}

Color Material::GetColor(std::string_view name) const {
  if (name == kMainColor) return color;
  auto it = FindProperty(colors, name);
  if (it != colors.end()) return it->value;
  WarnMissing(*this, name);
  return Color::white();
}

void Material::SetColor(std::string_view name, Color value) {
  // Returning here keeps the main colour out of the list, where GetColor would never look for it.
  if (name == kMainColor) {
    color = value;
    return;
  }
  auto it = FindProperty(colors, name);
  if (it != colors.end())
    it->value = value;
  else
    colors.push_back({std::string(name), value});
}

Asset* Material::GetTexture(std::string_view name) const {
  auto it = FindProperty(textures, name);
  // A slot that exists but holds no texture returns null without a warning, unlike an unknown
  // name.
  if (it != textures.end()) return it->value.get();
  WarnMissing(*this, name);
  return nullptr;
}

// Passing null empties the slot but does not remove it, so HasProperty stays true for the name.
void Material::SetTexture(std::string_view name, Asset* texture) {
  auto it = FindProperty(textures, name);
  if (it != textures.end())
    it->value = Ref<Asset>(texture);
  else
    textures.push_back({std::string(name), Ref<Asset>(texture)});
}

}  // namespace engine
