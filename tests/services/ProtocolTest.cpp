// The services' protocol: body limits, request decoding, base64 and names.
#include <gtest/gtest.h>

#include "services/protocol/Base64.h"
#include "services/protocol/CommitRequest.h"
#include "services/protocol/InputLimits.h"
#include "services/protocol/JsonBody.h"
#include "services/protocol/SignInRequest.h"
#include "services/server/RateLimiter.h"
#include "services/server/Secrets.h"

using namespace services;

TEST(ServicesProtocol, Base64RoundTripsAnyBytesAndRefusesMalformedText) {
  for (const std::string& bytes : {std::string(), std::string("a"), std::string("ab"), std::string("abc"),
                                   std::string("\0\xff#\x80", 4), std::string(1000, 'z')}) {
    EXPECT_EQ(DecodeBase64(EncodeBase64(bytes)), bytes);
  }
  for (const char* bad : {"abc", "a===", "ab=c", "@@@@", "YQ==YQ==", "713="}) EXPECT_FALSE(DecodeBase64(bad)) << bad;
}

TEST(ServicesProtocol, ACommitDecodesOnlyWithinTheLimits) {
  std::string error;
  const CommitRequest good{3, "Saved Game at 12/24/2026 10:00:00", 120, "350#3#x"};
  const auto decoded = CommitRequest::Decode(good.Encode(), error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(decoded->data, good.data);
  EXPECT_EQ(decoded->playedTimeSeconds, 120);
  CommitRequest tooLarge = good;
  tooLarge.data = std::string(limits::kMaxSavedGameBytes + 1, 'x');
  EXPECT_FALSE(CommitRequest::Decode(tooLarge.Encode(), error));
  CommitRequest control = good;
  control.description = "line\nbreak";
  EXPECT_FALSE(CommitRequest::Decode(control.Encode(), error));
  EXPECT_FALSE(CommitRequest::Decode(
      R"({"baseVersion":18446744073709551615,"description":"","playedTimeSeconds":0,"data":""})", error));
}

TEST(ServicesProtocol, NamesAndDeviceKeysAreHeldToTheirAlphabets) {
  EXPECT_TRUE(limits::IsValidName("Autosaved4"));
  EXPECT_TRUE(limits::IsValidName("achievement_first_blood"));
  for (const char* bad : {"", ".", "..", "a/b", "a b", "x'--"}) EXPECT_FALSE(limits::IsValidName(bad)) << bad;
  EXPECT_FALSE(limits::IsValidName(std::string(65, 'a')));
  std::string error;
  EXPECT_TRUE(SignInRequest::Decode(R"({"deviceKey":"0123456789abcdef"})", error));
  EXPECT_FALSE(SignInRequest::Decode(R"({"deviceKey":"0123456789abcde"})", error));
  EXPECT_FALSE(SignInRequest::Decode(R"({"deviceKey":"0123456789abcdef","playerName":"\u0007"})", error));
}

TEST(ServicesProtocol, TokensAreRandomHexAndHashesAreSha256) {
  const auto a = NewBearerToken();
  const auto b = NewBearerToken();
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(LooksLikeBearerToken(*a));
  EXPECT_NE(*a, *b);
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(ServicesProtocol, ARateLimitAllowsTheBurstThenRefillsOverTime) {
  RateLimiter limiter(2.0, 3.0);
  int allowed = 0;
  for (int i = 0; i < 10; ++i) allowed += limiter.Allow("token", 0) ? 1 : 0;
  EXPECT_EQ(allowed, 3);
  EXPECT_TRUE(limiter.Allow("other", 0));
  EXPECT_FALSE(limiter.Allow("token", 400'000));
  EXPECT_TRUE(limiter.Allow("token", 500'000));  // one request's worth after half a second
}

TEST(ServicesProtocol, ABodyThatRepeatsAKeyAtAnyDepthIsRefused) {
  std::string error;
  struct Case {
    const char* body;
    bool accepted;
  };
  const Case cases[] = {{R"({"score":1})", true},
                        {R"({"score":1,"score":999})", false},
                        {R"({"a":{"b":1,"b":2}})", false},
                        {R"({"a":{"b":1},"c":{"b":2}})", true},  // the same key in sibling objects
                        {R"({"a":[{"b":1},{"b":2}]})", true}};
  for (const Case& c : cases) EXPECT_EQ(JsonBody::Parse(c.body, error).has_value(), c.accepted) << c.body;
  JsonBody::Parse(R"({"score":1,"score":999})", error);
  EXPECT_EQ(error, "body repeats a key");
}
