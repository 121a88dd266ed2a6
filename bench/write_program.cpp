// Writes the benchmarks' program files with "Сохранить...", typed into the step rows as an
// operator does: a CC charge and a CC discharge of 0.1 A, each ended by its time.
//
//   write_program FILE SECONDS_PER_STEP CYCLES

#include <cstdio>
#include <string>

#include "app/main_window.h"
#include "bench_support.h"
#include "support/fake_host.h"
#include "support/virtual_loop.h"
#include "test_program/program_file.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: write_program FILE SECONDS_PER_STEP CYCLES\n");
    return 2;
  }
  rod::testing::FakeHost host;
  rod::app::MainWindow mw(host);
  rod::testing::VirtualLoop loop(mw);
  const std::vector<rod::bench::Row> rows = {{2, 1, "0.1", 0, "4.3", 0, argv[2], 0},
                                             {3, 4, "0.1", 0, "2.5", 0, argv[2], 0}};
  if (!rod::bench::TypeProgram(mw, rows, argv[3])) {
    std::fprintf(stderr, "write_program: the step editor refused the program\n");
    return 1;
  }
  host.saveAnswers.push_back(argv[1]);
  loop.Event(&rod::program::B_PrgSaveCh1Click);
  if (!loop.MessagesShown().empty()) {
    std::fprintf(stderr, "write_program: %s\n", loop.MessagesShown().front().c_str());
    return 1;
  }
  return 0;
}
