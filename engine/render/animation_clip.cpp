/*
 * Applies a clip's curves and events to a tree of scene objects. ClipCursor::Step moves the
 * playback position, then has the clip sample its curves and after that fire the events passed, so
 * an event method sees the pose of its own frame. Targets are found by name on each use, through
 * child paths and the type registry, and a binding that finds none is skipped. Writes and event
 * methods can run game code that destroys the animated object, so the loops hold a Ref to it and
 * test that before going on.
 */
#include "engine/render/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene_object.h"

namespace engine {

ENGINE_REGISTER_TYPE(AnimationBinding) {
  t.Field("path", &AnimationBinding::path);
  t.Field("type", &AnimationBinding::type);
  t.Field("property", &AnimationBinding::property);
  t.Field("curve", &AnimationBinding::curve);
}

ENGINE_REGISTER_TYPE(AnimationEvent) {
  t.Field("time", &AnimationEvent::time);
  t.Field("functionName", &AnimationEvent::functionName);
  t.Field("stringParameter", &AnimationEvent::stringParameter);
  t.Field("floatParameter", &AnimationEvent::floatParameter);
  t.Field("intParameter", &AnimationEvent::intParameter);
  t.Field("objectParameter", &AnimationEvent::objectParameter);
}

// reported_ is not registered: it only remembers which warnings this clip has given while running.
ENGINE_REGISTER_TYPE(AnimationClip) {
  t.Field("length", &AnimationClip::length);
  t.Field("loop", &AnimationClip::loop);
  t.Field("curves", &AnimationClip::curves);
  t.Field("events", &AnimationClip::events);
}

namespace {

// Index of a vector or colour channel name, or -1.
int ChannelIndex(std::string_view c) {
  if (c == "x" || c == "r") return 0;
  if (c == "y" || c == "g") return 1;
  if (c == "z" || c == "b") return 2;
  if (c == "w" || c == "a") return 3;
  return -1;
}

// Vector3 has three channels, so w or a (3) and an unknown name (-1) return false and leave v as
// it was.
bool SetVectorChannel(Vector3& v, int channel, float value) {
  switch (channel) {
    case 0: v.x = value; return true;
    case 1: v.y = value; return true;
    case 2: v.z = value; return true;
    default: return false;
  }
}

// Splits "localPosition.x" at the dot, reads the whole vector, changes one channel and writes it
// back, so that separate curves for x, y and z don't overwrite each other. False means that the
// property or channel is unknown and nothing was written.
bool WriteTransform(Transform& t, std::string_view property, float value) {
  const size_t dot = property.find('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view what = property.substr(0, dot);
  const int channel = ChannelIndex(property.substr(dot + 1));
  if (what == "localPosition") {
    Vector3 p = t.localPosition();
    if (!SetVectorChannel(p, channel, value)) return false;
    t.SetLocalPosition(p);
    return true;
  }
  if (what == "localEulerAngles") {
    Vector3 e = t.localEulerAngles();
    if (!SetVectorChannel(e, channel, value)) return false;
    t.SetLocalEulerAngles(e);
    return true;
  }
  if (what == "localScale") {
    Vector3 s = t.localScale();
    if (!SetVectorChannel(s, channel, value)) return false;
    t.SetLocalScale(s);
    return true;
  }
  return false;
}

// Curves give floats, so other field types need a rule: a bool is on above 0.5 (0.5 itself is
// off), and an int is rounded, 2.6 to 3, rather than cut off.
Value ScalarFor(const std::string& typeName, float value) {
  if (typeName == "bool") return Value(value > 0.5f);
  if (typeName == "int") return Value(int64_t(std::lround(value)));
  return Value(double(value));
}

bool WriteComponent(Component& c, std::string_view property, float value) {
  if (property == "enabled") {
    c.SetEnabled(value > 0.5f);
    return true;
  }
  const size_t dot = property.find('.');
  // Without a dot the position is npos, and substr then returns the whole property as the field
  // name.
  const std::string_view fieldName = property.substr(0, dot);
  const FieldInfo* f = c.GetType().FindField(fieldName);
  if (!f) return false;
  Value v;
  if (dot == std::string_view::npos) {
    v = ScalarFor(f->typeName, value);
  } else {
    // One channel of a vector or colour field: the current value is read as an array, one element
    // is replaced and the whole is set again. A field that is no array, or is too short for the
    // channel, is refused.
    v = f->get(static_cast<const Object*>(&c));
    const int channel = ChannelIndex(property.substr(dot + 1));
    if (v.kind() != Value::Kind::Array || channel < 0 || size_t(channel) >= v.AsArray().size()) return false;
    v.AsArray()[size_t(channel)] = Value(double(value));
  }
  // What set returns tests true on failure, hence the negation.
  return !f->set(static_cast<Object*>(&c), v, ConvertContext{});
}

bool WriteBinding(SceneObject& root, const AnimationBinding& b, float value) {
  SceneObject* target = &root;
  if (!b.path.empty()) {
    Transform* t = root.transform().Find(b.path);
    if (!t) return false;
    target = &t->gameObject();
  }
  if (b.type == "SceneObject") {
    if (b.property != "active") return false;
    const bool on = value > 0.5f;
    // Sampling comes back here every frame, so SetActive is called only when the state really
    // changes.
    if (target->activeSelf() != on) target->SetActive(on);
    return true;
  }
  if (b.type == "Transform") return WriteTransform(target->transform(), b.property, value);
  const TypeInfo* type = TypeRegistry::Find(b.type, TypeKind::Component);
  if (!type) return false;
  // Only the first component of the type is animated, and its answer is final even when the
  // property isn't found on it.
  for (Component* c : target->components())
    if (c->GetType().Is(*type)) return WriteComponent(*c, b.property, value);
  return false;
}

// The value handed to a one-parameter method of the given parameter type.
Value EventArgument(const AnimationEvent& e, const std::string& type) {
  if (type == "float") return Value(double(e.floatParameter));
  if (type == "int") return Value(e.intParameter);
  if (type == "bool") return Value(e.intParameter != 0);
  // A name wins over a number: the int is used only when the string is empty.
  if (type == "enum") return e.stringParameter.empty() ? Value(e.intParameter) : Value(e.stringParameter);
  if (type == "reference") return Value::FromObject(e.objectParameter.get());
  return Value(e.stringParameter);
}

void CallEvent(SceneObject& root, const AnimationEvent& e, const AnimationClip& clip) {
  bool received = false;
  for (Component* c : root.components()) {
    const TypeInfo& type = c->GetType();
    // A method with one parameter is preferred; the one without parameters is looked up only if
    // there is none.
    const MethodInfo* m = type.FindMethod(e.functionName, 1);
    std::vector<Value> args;
    if (m) {
      args.push_back(EventArgument(e, m->argTypes.front()));
    } else {
      m = type.FindMethod(e.functionName, 0);
    }
    if (!m) continue;
    // Set before the call, so a method that fails is reported as an error of its own and not also
    // as a missing receiver.
    received = true;
    // The method may destroy its own component; a routine it returned is then dropped instead of
    // started.
    Ref<Component> alive(c);
    MethodResult r;
    Guarded(c, m->name.c_str(), [&] { r = m->call(c, args); });
    if (r.error)
      Debug::LogError("Animation event " + type.name() + "." + e.functionName + " on '" + root.name() +
                      "': " + r.error->ToString());
    else if (r.routine && alive)
      c->StartRoutine(std::move(*r.routine));
  }
  if (!received)
    Debug::LogError("Animation event \"" + e.functionName + "\" of clip '" + clip.name() + "' has no receiver on '" +
                    root.name() + "'");
}

}  // namespace

// Path, type and property together identify a curve. An existing one is replaced in place and
// keeps its index, which reported_ relies on.
void AnimationClip::SetCurve(std::string path, std::string type, std::string property, AnimationCurve curve) {
  for (AnimationBinding& b : curves)
    if (b.path == path && b.type == type && b.property == property) {
      b.curve = std::move(curve);
      return;
    }
  curves.push_back({std::move(path), std::move(type), std::move(property), std::move(curve)});
}

// With a length of 2, time 5 gives 1 when looping and 2 otherwise. Time 2 itself wraps to 0 in a
// loop, and a clip without length stays at 0.
double AnimationClip::LocalTime(double time) const {
  if (length <= 0) return 0;
  if (time < 0) time = 0;
  if (loop) return std::fmod(time, double(length));
  return std::min(time, double(length));
}

void AnimationClip::Sample(SceneObject& root, double time) const {
  const float local = float(LocalTime(time));
  Ref<SceneObject> alive(&root);
  // Keeps the flags already set; curves added since the last call start out unreported.
  reported_.resize(curves.size());
  for (size_t i = 0; i < curves.size() && alive; ++i) {
    const AnimationBinding& b = curves[i];
    // The write comes first in the condition, so a binding already reported is still tried on each
    // sample and starts to work once its target appears.
    if (WriteBinding(root, b, b.curve.Evaluate(local)) || reported_[i]) continue;
    reported_[i] = true;
    Debug::LogWarning("Animation clip '" + name() + "' on '" + root.name() + "': nothing to animate at \"" + b.path +
                      "\" " + b.type + "." + b.property);
  }
}

void AnimationClip::FireEvents(SceneObject& root, double from, double to, bool includeFrom) const {
  if (events.empty() || to < from) return;
  std::vector<const AnimationEvent*> ordered;
  for (const AnimationEvent& e : events) ordered.push_back(&e);
  // Pointers are sorted so that the clip's own list keeps its order; the stable sort fires events
  // with equal times in that order.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const AnimationEvent* a, const AnimationEvent* b) { return a->time < b->time; });
  const double len = length;
  // Loops to look at: one for a clip that plays once, else each cycle the interval touches
  // (bounded, should a huge step pass many cycles at once).
  int64_t first = 0, last = 0;
  if (loop && len > 0) {
    first = int64_t(std::floor(from / len));
    // With a length of 2, a step from 3.5 to 4.5 looks at cycles 1 and 2, and an event at 0.25
    // fires at 4.25. At most 65 cycles are looked at; events of later ones are left out.
    last = std::min(int64_t(std::floor(to / len)), first + 64);
  }
  Ref<SceneObject> alive(&root);
  for (int64_t k = first; k <= last; ++k)
    for (const AnimationEvent* e : ordered) {
      const double at = double(k) * len + e->time;
      // The start is excluded and the end included, so two steps that meet at a point fire an
      // event there once. Only the entry step, where from equals to, includes its start.
      if ((at > from || (includeFrom && at == from)) && at <= to) {
        if (!alive) return;
        CallEvent(root, *e, *this);
      }
    }
}

void ClipCursor::Step(const AnimationClip* clip, SceneObject& root, double dt) {
  if (entryPending) {
    // Cleared before anything is called, so that an event method that enters a clip again sets it
    // anew and the new entry isn't lost.
    entryPending = false;
    if (clip) {
      clip->Sample(root, time);
      clip->FireEvents(root, time, time, true);
    }
    return;
  }
  const double prev = time;
  // The position moves before the events fire, so a time set by an event method through Enter
  // stays. It also moves without a clip, which lets a state with none still run its course.
  time += dt;
  if (clip) {
    clip->Sample(root, time);
    clip->FireEvents(root, prev, time, false);
  }
}

}  // namespace engine
