// Random user sessions from fixed seeds: the session fuzzer's action generator, fed with bytes
// from a seeded Mersenne Twister (whose output the language fixes), so that a failure names its
// seed and replays exactly. After every action the control's invariants are checked (see
// tests/support/SessionActions.h).
#include "SessionActions.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quoril {
namespace {

std::vector<uint8_t> BytesFromSeed(uint32_t seed, size_t count) {
    std::mt19937 generator(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(generator() >> 24);
    return bytes;
}

class RandomSession : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RandomSession, EveryActionKeepsTheInvariants) {
    constexpr size_t kSteps = 2000;
    // An action takes at most a few dozen bytes; these are never used up before the last step.
    const std::vector<uint8_t> bytes = BytesFromSeed(GetParam(), kSteps * 64);
    const session::SessionOutcome outcome = session::RunSession(bytes.data(), bytes.size(), kSteps);
    std::string trail;
    for (const std::string& line : outcome.trail) trail += "  " + line + "\n";
    EXPECT_EQ(outcome.failure, "") << "seed " << GetParam() << ", after " << outcome.steps
                                   << " actions; the last ones:\n"
                                   << trail;
    EXPECT_EQ(outcome.steps, kSteps) << "seed " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSession, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return "seed" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace quoril
