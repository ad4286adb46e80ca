// Registrations of the types the content tests build documents of (see content_test_types.h).

#include "engine/content/content_test_types.h"
#include "engine/core/registration.h"
#include "engine/core/scene.h"

namespace engine::content_test {

// Content names the kind by these strings; Special is 5, so the values have a gap between them.
ENGINE_REGISTER_ENUM(Kind, {"Plain", Kind::Plain}, {"Special", Kind::Special})

ENGINE_REGISTER_TYPE(Reward) {
  t.Field("amount", &Reward::amount);
  t.Field("kind", &Reward::kind);
}

ENGINE_REGISTER_TYPE(Item) {
  t.Field("price", &Item::price);
  t.Field("label", &Item::label);
  t.Field("next", &Item::next);
}

// The fields fired, awakeSawFields and awakeFoundLast are not registered: they hold what a run
// did, not what a document sets.
ENGINE_REGISTER_TYPE(Probe) {
  t.Field("amount", &Probe::amount);
  t.Field("speed", &Probe::speed);
  t.Field("flag", &Probe::flag);
  t.Field("label", &Probe::label);
  t.Field("kind", &Probe::kind);
  t.Field("offset", &Probe::offset);
  t.Field("tint", &Probe::tint);
  t.Field("list", &Probe::list);
  t.Field("rewards", &Probe::rewards);
  t.Field("main", &Probe::main);
  t.Field("target", &Probe::target);
  t.Field("peer", &Probe::peer);
  t.Field("item", &Probe::item);
  t.Field("prefab", &Probe::prefab);
  t.Field("parts", &Probe::parts);
  t.Field("onFire", &Probe::onFire);
  t.Method("Fire", &Probe::Fire);
  t.Method("SetAmount", &Probe::SetAmount);
}

void Probe::Awake() {
  // The list is static, so all probes append to one sequence; the fixture empties it before each
  // test.
  order.push_back("awake " + gameObject().name());
  // One value off its default is enough: amount 3 gives true, while a document that writes only
  // amount 1 still gives false.
  awakeSawFields = amount != 1 || label != "none" || bool(target);
  // The lookup happens now, so an object added to the scene later leaves this false.
  awakeFoundLast = gameObject().scene().Find("Last") != nullptr;
}

}  // namespace engine::content_test
