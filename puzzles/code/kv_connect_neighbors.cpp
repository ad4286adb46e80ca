/*
 * Runs the node board: a press is matched to a node, checked against the neighbour rule, and then
 * switches that node on or off. `indicesOfActiveObj` holds the choice, while the lit markers
 * decide which way a press goes and which neighbours get a line. Each line is referenced by both
 * of its end nodes, and its picture is kept in the shared `lines` list for colouring. `canClick`
 * closes at the start of a press and is reopened on each way out except a right judgment.
 */
#include "puzzles/code/kv_connect_neighbors.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/registration.h"

namespace {

constexpr engine::Color kConnectRightLines{0, 1, 0, 1};
constexpr engine::Color kConnectWrongLines{1, 0, 0, 1};

// Flips each object from its own state, so a node's two markers move together only while they
// start out equal. A judgment puts out just the lit one.
void ToggleActive(const engine::Ref<engine::SceneObject>& o) {
  if (o) o->SetActive(!o->activeSelf());
}

}  // namespace

// A skip changes nothing here.
void KvConnectNeighbors::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvConnectNeighbors::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canClick || !hitObject) return;
  // Closed before `onClick` fires, so a press arriving while its events run is ignored.
  canClick = false;
  const int id = ObjectId(hitObject.gameObject.get());
  if (id < 0) {
    canClick = true;
    return;
  }
  onClick.InvokeEvents();
  OnClick(id);
}

int KvConnectNeighbors::ObjectId(const engine::SceneObject* button) const {
  if (!button) return -1;
  for (size_t i = 0; i < obj.size(); ++i)
    if (obj[i].button.get() == button) return int(i);
  return -1;
}

// An index out of range or a node without a lit marker counts as unlit. Such a node is never added
// to the choice.
bool KvConnectNeighbors::Lit(int id) const {
  const engine::SceneObject* marker = id >= 0 && id < int(obj.size()) ? obj[size_t(id)].objectToActivate.get() : nullptr;
  return marker && marker->activeSelf();
}

bool KvConnectNeighbors::Chosen(int id) const {
  return std::find(indicesOfActiveObj.begin(), indicesOfActiveObj.end(), id) != indicesOfActiveObj.end();
}

// Looks in the neighbour lists of the chosen nodes, whereas AddLines looks in the list of the new
// node. Two nodes must therefore name each other for a press to be accepted in either order and a
// line drawn.
bool KvConnectNeighbors::IsNeighbor(int id) const {
  if (indicesOfActiveObj.empty()) return true;
  const engine::SceneObject* button = obj[size_t(id)].button.get();
  for (int chosen : indicesOfActiveObj) {
    const auto& neighbours = obj[size_t(chosen)].neighbor;
    if (std::any_of(neighbours.begin(), neighbours.end(), [button](const auto& n) { return n.get() == button; }))
      return true;
  }
  return false;
}

void KvConnectNeighbors::OnClick(int objId) {
  if (objId < 0 || objId >= int(obj.size())) return;
  // A chosen node skips the neighbour rule, so it can be taken back wherever it lies.
  if (!Chosen(objId) && !IsNeighbor(objId)) {
    canClick = true;
    return;
  }
  Obj& node = obj[size_t(objId)];
  ToggleActive(node.objectToActivate);
  ToggleActive(node.objectWrong);
  // Read after the toggle, so it tells the new state: lit means just chosen, unlit means taken
  // back.
  if (Lit(objId)) {
    AddLines(objId);
    indicesOfActiveObj.push_back(objId);
  } else {
    if (auto it = std::find(indicesOfActiveObj.begin(), indicesOfActiveObj.end(), objId); it != indicesOfActiveObj.end())
      indicesOfActiveObj.erase(it);
    DeleteLines(objId);
  }
  WinCheck();
}

void KvConnectNeighbors::AddLines(int id) {
  Obj& node = obj[size_t(id)];
  if (!line || !node.objectToActivate) return;
  // Iterates over a copy, so the loop stays valid whatever instantiating a line does to the node's
  // own list.
  const std::vector<engine::Ref<engine::SceneObject>> neighbours = node.neighbor;
  for (const auto& entry : neighbours) {
    const int other = ObjectId(entry.get());
    if (other < 0 || !Lit(other)) continue;
    engine::SceneObject* copy = engine::Instantiate(*line, lineContainer.get());
    engine::SpriteRenderer* picture = copy->GetComponent<engine::SpriteRenderer>();
    lines.emplace_back(picture);
    copy->SetActive(true);
    // Measured before the copy is scaled or turned, because both change the bounds. Without a
    // picture the height is 0 and the scale is left alone, which also avoids a division by zero.
    const float h = picture ? picture->bounds().size().y : 0;
    node.lines.emplace_back(copy);
    obj[size_t(other)].lines.emplace_back(copy);
    const engine::Vector3 from = node.objectToActivate->transform().position();
    const engine::Vector3 to = obj[size_t(other)].objectToActivate->transform().position();
    const float d = engine::Vector3::Distance(from, to);
    // The scale is uniform, so longer lines are also thicker: a 0.1 x 1 sprite spanning 1.5
    // becomes 0.15 x 1.5.
    if (h > 0) copy->transform().SetLocalScale(engine::Vector3::one() * (d / h));
    copy->transform().SetPosition((from + to) * 0.5f);
    // The angle turns the sprite's downward direction towards the other node. For a neighbour
    // straight to the right, from (0, -1) to (1, 0), it is +90 degrees.
    const float angle = engine::Vector2::SignedAngle({0, -1}, {to.x - from.x, to.y - from.y});
    copy->transform().SetRotation(engine::Quaternion::AngleAxis(angle, {0, 0, 1}));
  }
}

void KvConnectNeighbors::DeleteLines(int id) {
  Obj& node = obj[size_t(id)];
  for (const auto& l : node.lines) {
    engine::SceneObject* o = l.get();
    // The node at the other end keeps its reference when a line is destroyed, so entries here can
    // be empty.
    if (!o) continue;
    std::erase_if(lines, [o](const auto& picture) { return !picture || &picture->gameObject() == o; });
    engine::Destroy(o);
  }
  node.lines.clear();
}

void KvConnectNeighbors::ColorLines(engine::Color color) {
  for (const auto& picture : lines)
    if (picture) picture->color = color;
}

// Leaves the list of chosen nodes and their second markers as they are.
void KvConnectNeighbors::DeactivateObjects() {
  for (int id : indicesOfActiveObj)
    if (const auto& marker = obj[size_t(id)].objectToActivate) marker->SetActive(false);
}

void KvConnectNeighbors::WinCheck() {
  // At or above the number the choice is judged, so with 5 required a sixth node added to a listed
  // choice is judged at once.
  if (int(indicesOfActiveObj.size()) < numberOfClicks) {
    canClick = true;
    return;
  }
  for (int id : indicesOfActiveObj) {
    // A node is lit when it joins the choice, so at a first judgment this passes exactly the nodes
    // flagged `correct`.
    if (obj[size_t(id)].correct == Lit(id)) continue;
    ColorLines(kConnectWrongLines);
    DeactivateObjects();
    onWrong.InvokeEvents();
    canClick = true;
    return;
  }
  ColorLines(kConnectRightLines);
  DeactivateObjects();
  FinishSolved(&onFinish);
}

// Switches off the second markers and removes the lines, but leaves the lit markers and `canClick`
// alone. The list is emptied last because the loop walks it.
void KvConnectNeighbors::DeactivateSelectedObject() {
  for (int id : indicesOfActiveObj) {
    if (const auto& marker = obj[size_t(id)].objectWrong) marker->SetActive(false);
    DeleteLines(id);
  }
  lines.clear();
  indicesOfActiveObj.clear();
}

ENGINE_REGISTER_TYPE(KvConnectNeighbors::Obj) {
  using O = KvConnectNeighbors::Obj;
  t.Field("button", &O::button);
  t.Field("objectToActivate", &O::objectToActivate);
  t.Field("objectWrong", &O::objectWrong);
  t.Field("correct", &O::correct);
  t.Field("neighbor", &O::neighbor);
  t.Field("lines", &O::lines);
}

ENGINE_REGISTER_TYPE(KvConnectNeighbors) {
  t.Field("numberOfClicks", &KvConnectNeighbors::numberOfClicks);
  t.Field("line", &KvConnectNeighbors::line);
  t.Field("lineContainer", &KvConnectNeighbors::lineContainer);
  t.Field("obj", &KvConnectNeighbors::obj);
  t.Field("onClick", &KvConnectNeighbors::onClick);
  t.Field("onFinish", &KvConnectNeighbors::onFinish);
  t.Field("onWrong", &KvConnectNeighbors::onWrong);
  t.Field("canClick", &KvConnectNeighbors::canClick);
  t.Field("indicesOfActiveObj", &KvConnectNeighbors::indicesOfActiveObj);
  t.Field("lines", &KvConnectNeighbors::lines);
  // Wiring finds this method by the quoted name, so renaming it would break authored boards.
  t.Method("DeactivateSelectedObject", &KvConnectNeighbors::DeactivateSelectedObject);
}
