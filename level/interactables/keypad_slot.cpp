/*
 * Keeps two positions per wheel: currentIndex jumps at once with each tap, while animatingIndex
 * follows it one symbol at a time. Click updates the first and starts a roll if none is running;
 * Move brings in the next symbol, Update slides it to its resting place, and CheckIfDone puts the
 * old symbol away and calls Move again until both indices agree. Correctness depends on
 * currentIndex alone, so a keypad can be completed while its wheels are still rolling.
 */
#include "level/interactables/keypad_slot.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "level/interactables/keypad.h"
#include "level/reactions/reaction_controller.h"

namespace Interfaces::Interactable {

void KeypadSlot::Start() { SetKeypadSlot(); }

void KeypadSlot::SetKeypadSlot() {
  elements.clear();
  // The strip has to be the wheel's first child; a marker placed before it would be searched for
  // symbols instead.
  if (transform().childCount() > 0)
    for (engine::SceneObject* symbol : transform().GetChild(0)->children()) elements.emplace_back(symbol);
  if (elements.empty()) {
    engine::Debug::LogError("KeypadSlot " + gameObject().name() + ": the wheel has no symbols");
    return;
  }
  for (const auto& symbol : elements) symbol->SetActive(false);
  elements.front()->SetActive(true);
  if (!startPos || !endPos)
    engine::Debug::LogError("KeypadSlot " + gameObject().name() + ": startPos or endPos is missing; the wheel rolls in place");
}

void KeypadSlot::CheckIfCorrect() { correct = currentIndex == correctIndex; }

void KeypadSlot::SetCorrectIndex(int index) {
  correctIndex = index;
  CheckIfCorrect();
}

void KeypadSlot::InteractableClicked() {
  ClickableObject::InteractableClicked();
  Click();
}

void KeypadSlot::Click() {
  ++currentIndex;
  onClickEvent.InvokeEvents();
  // With ten symbols, a tap on index 9 gives 10 and wraps to 0; with one symbol or none, each tap
  // ends on 0 again.
  if (currentIndex >= int(elements.size())) currentIndex = 0;
  CheckIfCorrect();
  // Needs the fresh result of CheckIfCorrect, because the keypad reads it back through getCorrect.
  // A tap that leaves the wheel wrong cannot complete the code, so the keypad is not asked.
  if (correct) {
    engine::Transform* parent = transform().parent();
    if (Keypad* keypad = parent ? parent->gameObject().GetComponent<Keypad>() : nullptr) keypad->Check();
  }
  // During a roll the tap only advances currentIndex; calling Move now would switch symbols in
  // mid-slide. CheckIfDone picks up the remaining distance.
  if (!moving) Move();
  if (!reactionId.empty())
    if (ReactionController* reactions = ReactionController::instance.get())
      reactions->InvokeReaction(reactionId, ReactionObject::CompletionType::Normal);
}

engine::Vector3 KeypadSlot::StartPoint() const { return startPos ? startPos->transform().position() : transform().position(); }
engine::Vector3 KeypadSlot::EndPoint() const { return endPos ? endPos->transform().position() : transform().position(); }

void KeypadSlot::Move() {
  const int count = int(elements.size());
  if (animatingIndex == currentIndex || count == 0 || animatingIndex >= count || !elements[size_t(animatingIndex)]) {
    moving = false;
    return;
  }
  engine::SceneObject* previous = elements[size_t(animatingIndex)].get();
  // Rolls forward only: with ten symbols, 9 is followed by 0.
  animatingIndex = (animatingIndex + 1) % count;
  engine::SceneObject* next = elements[size_t(animatingIndex)].get();
  if (!next) {
    moving = false;
    return;
  }
  // Must precede the reparenting: the old symbol keeps its world position there, and moving the
  // new one afterwards would drag it along.
  next->transform().SetPosition(StartPoint());
  previous->transform().SetParent(&next->transform(), true);  // it travels with the new one
  next->SetActive(true);
  moving = true;
}

void KeypadSlot::Update() {
  if (!moving) return;
  engine::SceneObject* next = elements[size_t(animatingIndex)].get();
  if (!next) {
    moving = false;
    return;
  }
  const engine::Vector3 end = EndPoint();
  const engine::Vector3 p =
      engine::Vector3::MoveTowards(next->transform().position(), end, kRollSpeed * engine::Time::deltaTime());
  next->transform().SetPosition(p);
  // The exact comparison relies on MoveTowards landing on end itself rather than passing it.
  if (p == end) CheckIfDone();
}

void KeypadSlot::CheckIfDone() {
  const int count = int(elements.size());
  if (count == 0) return;
  engine::SceneObject* previous = elements[size_t(animatingIndex == 0 ? count - 1 : animatingIndex - 1)].get();
  if (previous) {
    engine::Transform* arriving = previous->transform().parent();
    // Detaches the old symbol before the next Move; otherwise it would stay attached to the
    // arriving symbol and be carried along by later rolls.
    previous->transform().SetParent(arriving ? arriving->parent() : nullptr, true);
    previous->SetActive(false);
  }
  Move();
}

}  // namespace Interfaces::Interactable

ENGINE_REGISTER_TYPE(Interfaces::Interactable::KeypadSlot) {
  using Interfaces::Interactable::KeypadSlot;
  t.Field("correctIndex", &KeypadSlot::correctIndex);
  t.Field("correct", &KeypadSlot::correct);
  t.Field("reactionId", &KeypadSlot::reactionId);
  t.Field("currentIndex", &KeypadSlot::currentIndex);
  t.Field("animatingIndex", &KeypadSlot::animatingIndex);
  t.Field("startPos", &KeypadSlot::startPos);
  t.Field("endPos", &KeypadSlot::endPos);
  t.Field("moving", &KeypadSlot::moving);
  t.Field("onClickEvent", &KeypadSlot::onClickEvent);
  t.Field("elements", &KeypadSlot::elements);
  t.Method("SetKeypadSlot", &KeypadSlot::SetKeypadSlot);
  t.Method("getCorrect", &KeypadSlot::getCorrect);
  t.Method("CheckIfCorrect", &KeypadSlot::CheckIfCorrect);
  t.Method("Click", &KeypadSlot::Click);
  t.Method("SetCorrectIndex", &KeypadSlot::SetCorrectIndex);
  t.Method("Move", &KeypadSlot::Move);
  t.Method("CheckIfDone", &KeypadSlot::CheckIfDone);
}
