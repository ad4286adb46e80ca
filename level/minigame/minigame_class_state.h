#pragma once

#include <string>
#include <vector>

#include "engine/core/registry.h"

// Class-wide state of minigame classes (a selection, a busy flag or a live board shared by every
// instance of a class) and how to put it back to its start. Each such class registers its reset
// once, in its own unit beside its registration block:
//
//   MINIGAME_CLASS_STATE(KvSwapMinigame, [] {
//     KvSwapMinigame::blocking = false;
//     KvSwapMinigame::selected = -1;
//   });
//
// The minigame test harness runs every reset before each test.
class MinigameClassState {
 public:
  using Reset = void (*)();

  static void Register(std::string owner, Reset reset);
  // Every registered reset, in registration order.
  static void ResetAll();
  // The classes that registered one.
  static std::vector<std::string> Owners();
};

namespace minigame_state_detail {
struct Registrar {
  Registrar(const char* owner, MinigameClassState::Reset reset) { MinigameClassState::Register(owner, reset); }
};
}  // namespace minigame_state_detail

#define MINIGAME_CLASS_STATE(T, ...)                                                                 \
  static const ::minigame_state_detail::Registrar ENGINE_UNIQUE(minigame_class_state_)(#T, __VA_ARGS__)
