#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {

// Writes an authored line to the log when called. Content wires it to an event (a button's
// click, a reaction's event list) to make the event show in the log of a run.
class LogMessage : public Component {
  ENGINE_TYPE(LogMessage, Component)

 public:
  std::string message;

  // Writes `message`.
  void Log();
  // Writes the given text (an event's own text argument, or a constant one).
  void LogText(std::string text);
};

}  // namespace engine
