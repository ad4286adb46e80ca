/*
 * Plays the walk on a four-dot board with taps and simulated time, then checks the lock, the
 * events, the token and the lines. VisitOnceBoard writes the board as JSON; the fixture's Board
 * loads it, hooks its events into the journal and steps once, and Walk taps a dot and waits out
 * the move. Tests that loop over cases end each one with VisitClear, so the next board starts with
 * an empty journal. The run times in the tests depend on the default 0.25 s move and on the fade
 * times given to the lines.
 */
#include "puzzles/paths/kv_visit_once.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "presentation/kv_sprite_fader.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::kFrame;

// Dots A, B, C, D; lines AB, BC, CA and CD (a triangle with a tail at C). Lines fade in over
// 0.25 s and out over 0.5 s; each dot has a glow child (0.1 s fades).
constexpr const char* kVisitDots = "ABCD";
// Indexed by the dot constants below, so the order must match the letters in kVisitDots. Dots are
// placed here and taps are aimed here.
const engine::Vector3 kVisitAt[] = {{-2, 0, 0}, {0, 1.5f, 0}, {2, 0, 0}, {4, -1.5f, 0}};
constexpr int kVisitA = 0, kVisitB = 1, kVisitC = 2, kVisitD = 3;
// The order inside a pair names the line: {2, 0} makes LineCA, and no LineAC exists. C has three
// lines and D one, so a walk over all four lines must start at one of these and end at the other,
// as in C, A, B, C, D.
const std::vector<std::pair<int, int>> kVisitEdges = {{0, 1}, {1, 2}, {2, 0}, {2, 3}};

std::string VisitLine(int a, int b) { return std::string("Line") + kVisitDots[a] + kVisitDots[b]; }

std::string VisitOnceBoard(const char* visitType, int start, float movementTime = 0.25f, bool useToken = true) {
  auto fader = [](float in, float out) {
    return Json{{"type", "KvSpriteFader"}, {"fields", {{"fadeInDuration", in}, {"fadeOutDuration", out}}}};
  };
  Json objects = Json::array(), dots = Json::array();
  for (int n = 0; n < 4; ++n) {
    const std::string name(1, kVisitDots[n]);
    Json children = Json::array({{{"id", "glow" + name},
                                  {"name", "Glow" + name},
                                  {"components", {{{"type", "SpriteRenderer"}, {"fields", {{"color", {1, 1, 1, 0}}}}}, fader(0.1f, 0.1f)}}}});
    // The token is a child of the starting dot, which is how Start finds its index. Its offset is
    // not zero, so finding it at local zero after the first move shows that the move centred it.
    if (useToken && n == start) children.push_back({{"id", "token"}, {"name", "Token"}, {"position", {0, 0, -1}}});
    objects.push_back({{"id", "dot" + name},
                       {"name", "Dot" + name},
                       {"position", {kVisitAt[n].x, kVisitAt[n].y, 0}},
                       {"components", {{{"type", "BoxCollider2D"}}}},
                       {"children", children}});
    Json entries = Json::array();
    // Each edge lands in the lists of both its dots with the same line. For C the pairs {1, 2},
    // {2, 0} and {2, 3} give the neighbours B, A and D.
    for (auto [a, b] : kVisitEdges)
      if (a == n || b == n)
        entries.push_back({{"neighbor", GridBoard::Ref(std::string("dot") + kVisitDots[a == n ? b : a])},
                           {"connectingLine", GridBoard::Ref(VisitLine(a, b))}});
    dots.push_back({{"dot", GridBoard::Ref("dot" + name)}, {"dotGlow", GridBoard::Ref("glow" + name)}, {"neighbor", entries}});
  }
  // Lines start inactive, since an active line would count as already walked.
  for (auto [a, b] : kVisitEdges)
    objects.push_back({{"id", VisitLine(a, b)},
                       {"name", VisitLine(a, b)},
                       {"active", false},
                       {"components", {{{"type", "SpriteRenderer"}, {"fields", {{"color", {1, 1, 1, 0}}}}}, fader(0.25f, 0.5f)}}});
  // tokenIndex matters most without a token, because Start then has no parent to derive it from.
  Json fields{{"canPlay", true},
              {"visitType", visitType},
              {"dontUseToken", !useToken},
              {"movementTime", movementTime},
              {"tokenIndex", start},
              {"neighbor", dots}};
  if (useToken) fields["token"] = GridBoard::Ref("token");
  objects.push_back({{"name", "Board"}, {"components", {{{"type", "KvVisitOnce"}, {"fields", fields}}}}});
  return Json{{"objects", objects}}.dump();
}

// The position of the first dot the walk may enter next from where it stands.
engine::Vector3 VisitNextDot(const KvVisitOnce& board) {
  // Takes the first open entry in list order: at C on a fresh line board that is B. With nothing
  // open it falls back to A's position.
  for (const auto& entry : board.neighbor[size_t(board.tokenIndex)].neighbor) {
    const int n = board.GetClickDotId(entry.neighbor.get());
    if (board.visitType == KvVisitOnce::VisitType::Visit_Line_Once ? !entry.connectingLine->activeSelf()
                                                                   : !board.neighbor[size_t(n)].isVisited)
      return kVisitAt[n];
  }
  return kVisitAt[0];
}

// The solve route from C draws CA, AB, BC and CD, and 0.5 s covers each 0.25 s move and its check.
// The lock step taps a dot the walk accepts, so input is locked while the token travels.
MINIGAME_CONTRACT(KvVisitOnce, {.board = VisitOnceBoard("Visit_Line_Once", kVisitC),
                                .solve =
                                    [](MinigameHarness& h, KvVisitOnce&) {
                                      for (int n : {kVisitA, kVisitB, kVisitC, kVisitD}) {
                                        h.TapAt(kVisitAt[n]);
                                        h.RunFor(0.5);
                                      }
                                    },
                                .lock = [](MinigameHarness& h, KvVisitOnce& board) { h.TapAt(VisitNextDot(board)); }});

class VisitOnceTest : public MinigameHarness {
 public:
  KvVisitOnce* Board(const char* visitType, int start, float movementTime = 0.25f, bool useToken = true) {
    board = AuthorComponent<KvVisitOnce>(VisitOnceBoard(visitType, start, movementTime, useToken));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Visit");
    AddStrayPuzzle();
    // Hooked before the first step, so the journal holds these events from the start, in firing
    // order.
    Note(board->onFinish, "onFinish");
    Note(board->onReset, "onReset");
    Note(board->onStartMove, "onStartMove");
    Step();
    return board;
  }
  // A tap on dot n and time for its move and check.
  void Walk(int n) {
    TapAt(kVisitAt[n]);
    RunFor(0.5);
  }
  bool Drawn(int a, int b) { return Line(a, b)->activeSelf(); }
  // Searches the list of dot a, so Line(A, C) and Line(C, A) read two different entries. It gives
  // null for dots that are not adjacent, so Drawn needs an adjacent pair.
  engine::SceneObject* Line(int a, int b) {
    for (const auto& entry : board->neighbor[size_t(a)].neighbor)
      if (entry.neighbor.get() == board->neighbor[size_t(b)].dot.get()) return entry.connectingLine.get();
    return nullptr;
  }
  engine::SceneObject* Token() { return board->token.get(); }
  // Removes the board so that the next one can be authored.
  void VisitClear() {
    // Gathered in full before anything is destroyed, because the lists belong to the board, which
    // goes first.
    std::vector<engine::SceneObject*> gone{&board->gameObject()};
    for (const auto& dot : board->neighbor) {
      gone.push_back(dot.dot.get());
      for (const auto& entry : dot.neighbor) gone.push_back(entry.connectingLine.get());
    }
    // Each line is listed by both of its dots, so only the first occurrence is destroyed: 13
    // gathered pointers stand for 9 objects.
    for (size_t k = 0; k < gone.size(); ++k)
      if (std::find(gone.begin(), gone.begin() + long(k), gone[k]) == gone.begin() + long(k)) scene().DestroyImmediate(gone[k]);
    journal.clear();
  }
  // Reads the token's parent in the scene rather than tokenIndex, so a test can check that the two
  // agree. The token must have a parent.
  int TokenDot() { return board->GetClickDotId(&Token()->transform().parent()->gameObject()); }

  KvVisitOnce* board = nullptr;
};

TEST_F(VisitOnceTest, TapsTheWalkTakesAndRefuses) {
  struct Tap {
    int dot;
    bool taken;
  };
  // Both walks end at C with D still open, so neither a win nor a reset may fire. On the line
  // board the moves are C to A, A to B and B to C; D is refused from A as not adjacent, and C
  // because line CA is drawn.
  struct Case {
    const char* visitType;
    int start;
    std::vector<Tap> taps;
    int endsAt;
  } cases[] = {
      // Lines once: a dot may be entered again through a new line; a drawn line is refused.
      {"Visit_Line_Once", kVisitC, {{kVisitC, false}, {kVisitA, true}, {kVisitD, false}, {kVisitC, false}, {kVisitB, true}, {kVisitA, false}, {kVisitC, true}}, kVisitC},
      // Dots once: the starting dot counts as visited; every visited dot is refused.
      {"Visit_Dot_Once", kVisitA, {{kVisitA, false}, {kVisitD, false}, {kVisitB, true}, {kVisitA, false}, {kVisitC, true}, {kVisitB, false}}, kVisitC},
  };
  for (const Case& c : cases) {
    ASSERT_NE(Board(c.visitType, c.start), nullptr);
    TapEmpty();
    int moves = 0;
    for (const Tap& t : c.taps) {
      PressAt(kVisitAt[t.dot]);
      // Read between press and release: a refused tap has unlocked again within the press, while
      // an accepted one stays locked for its move.
      EXPECT_EQ(bool(InputLocked()), t.taken) << c.visitType << " dot " << kVisitDots[t.dot];
      ReleaseTouch();
      RunFor(0.5);
      moves += t.taken;
      EXPECT_TRUE(InputUnlocked());
      EXPECT_EQ(Count("onStartMove"), moves) << c.visitType << " dot " << kVisitDots[t.dot];
    }
    EXPECT_EQ(board->tokenIndex, c.endsAt) << c.visitType;
    EXPECT_EQ(TokenDot(), c.endsAt) << c.visitType;
    EXPECT_EQ(Count("onReset"), 0) << c.visitType;
    EXPECT_TRUE(board->canClick);
    // The extra press is TapEmpty, so seven taps give 8 and six give 7. Refused taps count as
    // well.
    EXPECT_EQ(stray->presses, int(c.taps.size()) + 1);
    VisitClear();
  }
}

TEST_F(VisitOnceTest, TheTokenTravelsUnderItsNewDotAndEndsCentred) {
  ASSERT_NE(Board("Visit_Line_Once", kVisitC), nullptr);
  TapAt(kVisitAt[kVisitA]);
  EXPECT_EQ(TokenDot(), kVisitA);  // re-parented at once, where it was in the world
  // Half of the 0.25 s move from x = 2 to x = -2 puts the token near 0; the bounds of -1.5 and 1.5
  // leave room for frame steps.
  RunFor(0.125);
  const engine::Vector3 halfway = Token()->transform().position();
  EXPECT_GT(halfway.x, kVisitAt[kVisitA].x + 0.5f);
  EXPECT_LT(halfway.x, kVisitAt[kVisitC].x - 0.5f);
  EXPECT_TRUE(InputLocked());
  // The two spare frames cover the last step of the move and the check after it.
  RunFor(0.125 + 2 * kFrame);
  EXPECT_EQ(Token()->transform().localPosition(), (engine::Vector3{}));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_TRUE(Drawn(kVisitC, kVisitA));
  EXPECT_TRUE(Drawn(kVisitA, kVisitC));  // one line for both of its dots
}

TEST_F(VisitOnceTest, WithoutTravelTimeTheTokenLandsCentredAtOnce) {
  // A movementTime of 0 skips the travel loop, so the move and its check finish inside the press.
  ASSERT_NE(Board("Visit_Line_Once", kVisitC, 0), nullptr);
  TapEmpty();
  PressAt(kVisitAt[kVisitA]);
  EXPECT_EQ(TokenDot(), kVisitA);
  EXPECT_EQ(Token()->transform().localPosition(), (engine::Vector3{}));
  EXPECT_TRUE(InputUnlocked());  // the check ran in the tap
  EXPECT_TRUE(board->canClick);
  ReleaseTouch();
  // Each check sees the move it follows: the walk goes on to its win.
  for (int n : {kVisitB, kVisitC, kVisitD}) TapAt(kVisitAt[n]);
  EXPECT_EQ(TokenDot(), kVisitD);
  EXPECT_EQ(Token()->transform().localPosition(), (engine::Vector3{}));
  // No time is run between the taps, yet all four moves are accepted. No onReset appears although
  // D has no way on, since the win is tested first.
  EXPECT_THAT(journal, ElementsAre("onStartMove", "onStartMove", "onStartMove", "onStartMove", "complete Visit", "onFinish"));
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(VisitOnceTest, AStuckWalkResetsItselfInBothModes) {
  // On the line board D's one line is drawn while three others are not. On the dot board A, C, D
  // leaves B unvisited, and D's one neighbour is already visited.
  struct Case {
    const char* visitType;
    int start;
    std::vector<int> walk;  // the last dot leaves the walk stuck
  } cases[] = {{"Visit_Line_Once", kVisitC, {kVisitD}}, {"Visit_Dot_Once", kVisitA, {kVisitC, kVisitD}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.visitType);
    ASSERT_NE(Board(c.visitType, c.start), nullptr);
    for (int n : c.walk) {
      TapAt(kVisitAt[n]);
      // Just long enough for the move and its check, so most of the 0.5 s fade-out is still to
      // come for the checks below.
      RunFor(0.25 + 2 * kFrame);
    }
    EXPECT_EQ(Count("onReset"), 1);
    EXPECT_TRUE(InputUnlocked());
    EXPECT_EQ(TokenDot(), c.start);  // back at once
    EXPECT_EQ(Token()->transform().localPosition(), (engine::Vector3{}));
    EXPECT_EQ(board->tokenIndex, c.start);
    // Character 6 is the D of Visit_Dot_Once, so this expects the start to be marked in dot mode
    // and no dot at all in line mode.
    for (int n = 0; n < 4; ++n) EXPECT_EQ(board->neighbor[size_t(n)].isVisited, c.visitType[6] == 'D' && n == c.start) << n;
    // The drawn lines fade out, taps closed meanwhile, then vanish.
    EXPECT_FALSE(board->canClick);
    // The line starting at C is CD and the one starting at A is CA; both stay active until their
    // fade has ended.
    EXPECT_TRUE(Drawn(c.start == kVisitC ? kVisitC : kVisitA, c.start == kVisitC ? kVisitD : kVisitC));
    PressAt(kVisitAt[c.walk[0]]);
    EXPECT_TRUE(InputUnlocked());
    ReleaseTouch();
    RunFor(0.5);
    for (auto [a, b] : kVisitEdges) EXPECT_FALSE(Drawn(a, b));
    EXPECT_TRUE(board->canClick);
    // Still the count from the walk itself, so the press made during the fade started no move.
    EXPECT_EQ(Count("onStartMove"), int(c.walk.size()));
    // It plays again from the start.
    TapAt(kVisitAt[kVisitB]);
    // B is adjacent to both starting dots, C and A, so one tap serves both cases.
    EXPECT_EQ(Count("onStartMove"), int(c.walk.size()) + 1);
    RunFor(0.5);
    VisitClear();
  }
}

TEST_F(VisitOnceTest, TheLastLineOrDotWinsEvenWhereTheWalkIsStuck) {
  // Both walks end at D, whose one line or neighbour is used up, so Stuck and Done hold together
  // and the win must take precedence.
  struct Case {
    const char* visitType;
    int start;
    std::vector<int> walk;
  } cases[] = {{"Visit_Line_Once", kVisitC, {kVisitA, kVisitB, kVisitC, kVisitD}},
               {"Visit_Dot_Once", kVisitA, {kVisitB, kVisitC, kVisitD}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.visitType);
    ASSERT_NE(Board(c.visitType, c.start), nullptr);
    for (int n : c.walk) Walk(n);
    EXPECT_EQ(Count("onStartMove"), int(c.walk.size()));
    // Needs at least two journal entries, which the onStartMove events already supply.
    std::vector<std::string> tail(journal.end() - 2, journal.end());
    EXPECT_THAT(tail, ElementsAre("complete Visit", "onFinish"));
    EXPECT_EQ(Count("onReset"), 0);
    EXPECT_FALSE(board->canClick);
    EXPECT_FALSE(board->canReset);
    EXPECT_TRUE(InputUnlocked());
    // No taps, and a reset from wiring does nothing after the win.
    TapAt(kVisitAt[kVisitC == c.walk.back() ? kVisitA : kVisitC]);
    // Called through the type registry, as wiring would do it. canReset is false after a win, so
    // ResetMgF returns before touching the board.
    board->GetType().FindMethod("ResetMg", 0)->call(board, {});
    EXPECT_EQ(Count("onReset"), 0);
    EXPECT_EQ(Count("complete Visit"), 1);
    VisitClear();
  }
}

TEST_F(VisitOnceTest, AResetFromWiringWaitsForTheFirstMoveAndKeepsTapsOpen) {
  ASSERT_NE(Board("Visit_Line_Once", kVisitA), nullptr);
  const engine::MethodInfo* reset = board->GetType().FindMethod("ResetMg", 0);
  ASSERT_NE(reset, nullptr);
  reset->call(board, {});
  // Leaves Pressed before any flag changes, whereas the tap on D gets as far as OnClick, which has
  // to put canReset back to false.
  TapAt(kVisitAt[kVisitA]);  // the current dot
  TapAt(kVisitAt[kVisitD]);  // not adjacent: refused
  EXPECT_FALSE(board->canReset);
  reset->call(board, {});
  EXPECT_EQ(Count("onReset"), 0);
  Walk(kVisitB);
  Walk(kVisitC);
  // At C the lines CA and CD are still open, so the walk is not stuck and the reset comes from
  // this call alone.
  reset->call(board, {});
  EXPECT_EQ(Count("onReset"), 1);
  EXPECT_TRUE(board->canClick);  // open during the fade-out
  EXPECT_EQ(TokenDot(), kVisitA);
  EXPECT_TRUE(Drawn(kVisitA, kVisitB));
  RunFor(0.5 + kFrame);
  for (auto [a, b] : kVisitEdges) EXPECT_FALSE(Drawn(a, b));
  EXPECT_TRUE(InputUnlocked());
  // The presses are A, D, B and C; calls to ResetMg are not presses.
  EXPECT_EQ(stray->presses, 4);
}

TEST_F(VisitOnceTest, WithoutATokenTheCheckComesAfterTheLineFadePlusAQuarterSecond) {
  ASSERT_NE(Board("Visit_Dot_Once", kVisitA, 0.25f, false), nullptr);
  TapEmpty();
  TapAt(kVisitAt[kVisitB]);
  EXPECT_EQ(board->tokenIndex, kVisitB);
  auto* glow = board->neighbor[kVisitB].dotGlow->GetComponent<KvSpriteFader>();
  EXPECT_EQ(glow->currentState, KvSpriteFader::State::FadeIn);
  // The 0.25 s line fade plus 0.25 s makes 0.5 s. Input must still be locked three frames short of
  // that and open two frames later, which brackets the check.
  RunFor(0.5 - 3 * kFrame);
  EXPECT_TRUE(InputLocked());
  RunFor(2 * kFrame);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_TRUE(board->canClick);
  EXPECT_EQ(stray->presses, 2);
}

}  // namespace
}  // namespace minigame_testing
