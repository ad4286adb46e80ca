#pragma once

// The rope grid as the tests of KvWheelsAndRopes and KvWheelsAndRopesWheel author it: wheels of
// 1 x 1 (a 1-unit sprite, a box collider) one unit apart, row r, column c at
// (c - (cols - 1) / 2, (rows - 1) / 2 - r); rope segments of a 0.5-unit sprite (w0 = 0.25) with an
// animator whose controller has the bool "Play"; colours 0, 1, ... with their end wheels.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/animator.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/paths/kv_wheels_and_ropes.h"
#include "puzzles/paths/kv_wheels_and_ropes_wheel.h"

namespace minigame_testing {

struct RopeEnd {
  int colour, row, col;
};

inline engine::Vector3 RopeCell(int rows, int cols, int r, int c) {
  return {float(c) - float(cols - 1) / 2, float(rows - 1) / 2 - float(r), 0};
}

inline std::string RopeCellId(int r, int c) { return "w" + std::to_string(r) + std::to_string(c); }

// The document; `colours` entries, `extraWheelFields` merged into every wheel's fields by id.
inline std::string RopeGridDocument(int rows, int cols, const std::vector<RopeEnd>& ends, int colours,
                                    const Json& wheelFields = Json::object()) {
  Json doc;
  doc["assets"] = Json::array(
      {{{"type", "Sprite"}, {"id", "wheelSprite"}, {"fields", {{"size", {100, 100}}}}},
       {{"type", "Sprite"}, {"id", "ropeSprite"}, {"fields", {{"size", {50, 20}}}}},
       {{"type", "Sprite"}, {"id", "mark0"}, {"fields", {{"size", {100, 100}}}}},
       {{"type", "Sprite"}, {"id", "mark1"}, {"fields", {{"size", {100, 100}}}}},
       {{"type", "AnimatorController"},
        {"id", "ropePlay"},
        {"fields",
         {{"parameters", {{{"name", "Play"}, {"type", "Bool"}}}},
          {"layers", {{{"name", "Base Layer"}, {"defaultState", "Idle"}, {"states", {{{"name", "Idle"}}}}}}}}}}});
  doc["templates"] = Json::array(
      {{{"id", "ropeTemplate"},
        {"name", "Rope"},
        {"components",
         {{{"type", "SpriteRenderer"},
           {"fields", {{"sprite", GridBoard::Ref("ropeSprite")}, {"drawMode", "Sliced"}, {"size", {0.25, 0.2}}}}},
          {{"type", "Animator"}, {"fields", {{"controller", GridBoard::Ref("ropePlay")}}}}}}},
       {{"id", "plainWheel"},
        {"name", "Wheel"},
        {"components", {{{"type", "SpriteRenderer"}, {"fields", {{"sprite", GridBoard::Ref("wheelSprite")}}}}}}}});
  Json wheels = Json::array();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      Json fields = {{"gridPosition", {r, c}}, {"wheelsMgController", GridBoard::Ref("board")}};
      for (const RopeEnd& e : ends)
        if (e.row == r && e.col == c) {
          fields["isSpecial"] = true;
          fields["specialID"] = e.colour;
        }
      if (wheelFields.contains(RopeCellId(r, c)))
        for (auto& [key, value] : wheelFields[RopeCellId(r, c)].items()) fields[key] = value;
      const engine::Vector3 at = RopeCell(rows, cols, r, c);
      wheels.push_back({{"id", RopeCellId(r, c) + "o"},
                        {"name", "W" + std::to_string(r) + std::to_string(c)},
                        {"position", {at.x, at.y, 0}},
                        {"components",
                         {{{"type", "SpriteRenderer"}, {"fields", {{"sprite", GridBoard::Ref("wheelSprite")}}}},
                          {{"type", "BoxCollider2D"}},
                          {{"id", RopeCellId(r, c)}, {"type", "KvWheelsAndRopesWheel"}, {"fields", fields}}}}});
    }
  }
  Json specials = Json::array();
  for (int k = 0; k < colours; ++k)
    specials.push_back({{"index", k},
                        {"tokenSprite", GridBoard::Ref("mark" + std::to_string(k % 2))},
                        {"ropeColor", k == 0 ? Json{1, 0, 0, 1} : Json{0, 0, 1, 1}},
                        {"spinDegree", 5}});
  doc["objects"] = Json::array(
      {{{"id", "grid"}, {"name", "Grid"}, {"children", wheels}},
       {{"id", "ropes"}, {"name", "Ropes"}},
       {{"name", "Board"},
        {"components",
         {{{"id", "board"},
           {"type", "KvWheelsAndRopes"},
           {"fields",
            {{"gridParent", GridBoard::Ref("grid")},
             {"ropeContainer", GridBoard::Ref("ropes")},
             {"rope", GridBoard::Ref("ropeTemplate")},
             {"defaultTokenToSpawn", GridBoard::Ref("plainWheel")},
             {"specialsToSpawn", specials}}}}}}}});
  return doc.dump();
}

// Plays the grid by touch and reads it back.
class RopeGridHarness : public MinigameHarness {
 public:
  KvWheelsAndRopes* Grid(int rows, int cols, const std::vector<RopeEnd>& ends, int colours,
                         const Json& wheelFields = Json::object()) {
    rows_ = rows;
    cols_ = cols;
    board = AuthorComponent<KvWheelsAndRopes>(RopeGridDocument(rows, cols, ends, colours, wheelFields));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Ropes");
    AddStrayPuzzle();
    Note(board->onFinish, "onFinish");
    Note(board->onClick, "onClick");
    for (int k = 0; k < colours; ++k) {
      Note(board->specialsToSpawn[size_t(k)].onConnect, "connect" + std::to_string(k));
      Note(board->specialsToSpawn[size_t(k)].onDeconnect, "deconnect" + std::to_string(k));
    }
    Step();
    return board;
  }

  // Removes the grid, the board and the stray puzzle, for the next Grid of the same test.
  void ClearGrid() {
    for (const char* name : {"Grid", "Ropes", "Board", "Stray puzzle"}) scene().DestroyImmediate(scene().Find(name));
    journal.clear();
    board = nullptr;
  }

  KvWheelsAndRopesWheel* W(int r, int c) {
    engine::SceneObject* o = scene().Find("W" + std::to_string(r) + std::to_string(c));
    return o ? o->GetComponent<KvWheelsAndRopesWheel>() : nullptr;
  }
  engine::Vector3 At(int r, int c) const { return RopeCell(rows_, cols_, r, c); }
  engine::Vector3 At(const std::string& cell) const { return At(cell[0] - '0', cell[1] - '0'); }

  // Live segment objects under the rope container.
  int Segments() { return int(scene().Find("Ropes")->transform().children().size()); }

  // Touches: "00 10 20" presses the first cell and drags through the others, one frame each;
  // Draw also lifts the finger.
  void DrawHeld(const std::string& cells) {
    std::istringstream in(cells);
    std::string cell;
    bool first = true;
    while (in >> cell) {
      if (first) {
        PressAt(At(cell));
      } else {
        DragTo(At(cell));
      }
      first = false;
    }
  }
  void Draw(const std::string& cells) {
    DrawHeld(cells);
    ReleaseTouch();
  }

  // The rope rooted at each end wheel, by colour: "00>10>20" ("00" alone when it has none);
  // several end wheels joined by " | " in grid order.
  std::string Ropes(int colour) {
    std::string out;
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < cols_; ++c) {
        const KvWheelsAndRopesWheel* end = W(r, c);
        if (!end->isSpecial || end->specialID != colour || end->previousWheel) continue;
        if (!out.empty()) out += " | ";
        const KvWheelsAndRopesWheel* w = end;
        for (int step = 0; w && step <= rows_ * cols_; ++step) {
          if (w != end) out += ">";
          out += Cell(w);
          w = w->nextWheel.get();
        }
      }
    return out;
  }
  // Every wheel's markedID row by row ("." for -1, "E" for an end wheel), rows joined by "/".
  std::string Marks() {
    std::string out;
    for (int r = 0; r < rows_; ++r) {
      if (r) out += "/";
      for (int c = 0; c < cols_; ++c) {
        const KvWheelsAndRopesWheel* w = W(r, c);
        out += w->isSpecial ? "E" : w->markedID < 0 ? "." : std::to_string(w->markedID);
      }
    }
    return out;
  }
  static std::string Cell(const KvWheelsAndRopesWheel* w) {
    return std::to_string(int(w->gridPosition.x)) + std::to_string(int(w->gridPosition.y));
  }

  KvWheelsAndRopes* board = nullptr;
  int rows_ = 0, cols_ = 0;
};

}  // namespace minigame_testing
