#include "platform/poll_throttle.h"

#include <gtest/gtest.h>

namespace sw {
namespace {

TEST(PollThrottleTest, AsksAgainOnlyAfterAQuietMillisecondOrAfterInput) {
  PollThrottle throttle;
  EXPECT_TRUE(throttle.MustAsk(100));  // the first look always asks
  throttle.FoundNothing(100);
  EXPECT_FALSE(throttle.MustAsk(100));  // a look within the same millisecond
  EXPECT_TRUE(throttle.MustAsk(101));   // a millisecond later: asks again
  throttle.FoundNothing(101);
  throttle.FoundInput();  // a key came: the next look asks at once
  EXPECT_TRUE(throttle.MustAsk(101));
  throttle.FoundNothing(101);
  EXPECT_TRUE(throttle.MustAsk(50));  // a clock that went back does not silence it
}

}  // namespace
}  // namespace sw
