/*
 * Registers the message field and both methods by name, so content can set the line and wire
 * events to either; both write through Debug::Log.
 */
#include "engine/content/log_message.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"

namespace engine {

ENGINE_REGISTER_TYPE(LogMessage) {
  t.Field("message", &LogMessage::message);
  t.Method("Log", &LogMessage::Log);
  t.Method("LogText", &LogMessage::LogText);
}

void LogMessage::Log() { Debug::Log(message); }

void LogMessage::LogText(std::string text) { Debug::Log(text); }

}  // namespace engine
