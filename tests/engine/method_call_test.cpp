// Calls by name convert their arguments to the parameters' types. A remote call carries
// whatever float its sender put there, so a float for an int parameter saturates at the
// int's range instead of being converted beyond it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace tarvolo {
namespace {

class Receiver : public Component {
  TARVOLO_COMPONENT(Receiver)
 public:
  void Take(int value) { taken = value; }
  int taken = -1;
};

const MethodTable& Receiver::Methods() {
  static const MethodTable table = MethodTable().Add("Take", &Receiver::Take);
  return table;
}

TEST(MethodCall, AFloatForAnIntParameterSaturatesAtTheIntsRange) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  const struct {
    MethodArg arg;
    int expected;
  } cases[] = {
      {MethodArg(2.9f), 2},
      {MethodArg(-2.9f), -2},
      {MethodArg(3e9f), kMax},
      {MethodArg(-3e9f), kMin},
      {MethodArg(2147483648.0f), kMax},
      {MethodArg(-2147483648.0f), kMin},
      {MethodArg(std::numeric_limits<float>::infinity()), kMax},
      {MethodArg(std::nanf("")), 0},
      {MethodArg(true), 1},
      {MethodArg(std::string("12")), 0},
  };
  Engine engine;
  auto& receiver = *engine.CreateObject("Receiver")->AddComponent<Receiver>();
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arg));
    ASSERT_TRUE(receiver.CallMethod("Take", std::span(&c.arg, 1)));
    EXPECT_EQ(receiver.taken, c.expected);
  }
}

}  // namespace
}  // namespace tarvolo
