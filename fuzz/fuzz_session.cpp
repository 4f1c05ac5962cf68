// Fuzzes a user session on a real TQuoril shown in the offscreen Qt host: the input bytes choose
// a sequence of actions (typed characters, keys, mouse presses, moves and releases, scroll bar
// and clipboard commands, property writes, resizes, writes of the tags, focus moves, the
// context menu), and after every action the control's invariants are checked: one geometry
// entry per tag, the editor in one of its three states, the scroll position the bar's, hit codes
// naming existing tags, a layout that is up to date, and no exception, message box or Qt warning.
// The sanitizers watch everything else.
#include "SessionActions.h"

#include "platform/Forms.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Long inputs would spend the fuzzer's time on few sessions; a session of this many actions
// already reaches every state.
constexpr size_t kMaxSteps = 400;

size_t totalSessions = 0;
size_t totalActions = 0;

void PrintTotals() {
    std::fprintf(stderr, "fuzz_session: totals: %zu sessions, %zu actions\n", totalSessions, totalActions);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // One application for the whole run, as in a program; it lives until the process ends.
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    quoril::Application->Initialize(*argc, *argv);
    std::atexit(PrintTotals);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const quoril::session::SessionOutcome outcome = quoril::session::RunSession(data, size, kMaxSteps);
    ++totalSessions;
    totalActions += outcome.steps;
    if (outcome.failure.empty()) return 0;
    std::fprintf(stderr, "fuzz_session: after %zu actions: %s\nlast actions:\n", outcome.steps,
                 outcome.failure.c_str());
    for (const std::string& line : outcome.trail) std::fprintf(stderr, "  %s\n", line.c_str());
    std::abort();
}
