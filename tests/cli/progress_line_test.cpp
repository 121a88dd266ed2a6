#include "cli/progress_line.h"

#include <gtest/gtest.h>

namespace rod::cli {
namespace {

ProgressState Taking(std::optional<std::uint32_t> cycle, std::uint64_t taken,
                     std::uint32_t inInstrument) {
  ProgressState s;
  s.cycles = 3;
  s.lastCycle = cycle;
  s.taken = taken;
  s.inInstrument = inInstrument;
  s.elapsedSeconds = 12;
  return s;
}

TEST(ProgressLine, ShowsTheCycleOfTheLastPointTakenAndTheShareOfKnownRecordsTaken) {
  const std::string bar10 = "[##########....................] ";
  struct Case {
    ProgressState state;
    std::string line;
  } cases[] = {
      // The instrument already ran all cycles; the line follows what was taken.
      {Taking(2, 100000, 200000), bar10 + "цикл 2 из 3 | точек 100000 | в Приборе 200000 | 12 с"},
      {Taking(std::nullopt, 0, 0),
       "[..............................] цикл - из 3 | точек 0 | в Приборе 0 | 12 с"},
      {Taking(0, 5, 0),
       "[##############################] подготовка | точек 5 | в Приборе 0 | 12 с"},
      {Taking(4, 299999, 1),
       "[#############################.] завершение | точек 299999 | в Приборе 1 | 12 с"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProgressLine(c.state), c.line);
}

TEST(ProgressLine, GivesTheDrainRateOnlyWhileABacklogDrains) {
  ProgressState s = Taking(1, 33000, 66000);
  s.drainRate = 3300;
  EXPECT_EQ(ProgressLine(s),
            "[##########....................] цикл 1 из 3 | точек 33000 | "
            "в Приборе 66000 | слив 3300 зап./с, ещё ~20 с | 12 с");
  s.inInstrument = kBacklogRecords;  // the live lag of the link is no backlog
  EXPECT_EQ(ProgressLine(s).find("слив"), std::string::npos);
  s.connected = false;
  EXPECT_NE(ProgressLine(s).find("| НЕТ СВЯЗИ"), std::string::npos);
}

TEST(DrainMeter, RateOverTheLastSeconds) {
  DrainMeter meter(5);
  meter.Sample(0, 0);
  EXPECT_FALSE(meter.Rate());  // one sample
  meter.Sample(0.5, 1000);
  EXPECT_FALSE(meter.Rate());  // less than a second
  for (int t = 1; t <= 10; ++t)
    meter.Sample(t, t < 6 ? t * 1000 : 5000 + (t - 5) * 3300);
  // The window holds seconds 5 ... 10 only: the slower start is forgotten.
  ASSERT_TRUE(meter.Rate());
  EXPECT_DOUBLE_EQ(*meter.Rate(), 3300);
}

}  // namespace
}  // namespace rod::cli
