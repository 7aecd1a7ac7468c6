// The robustness suite's kinds as libFuzzer targets. A file with a table of kinds
// registers it with one line, `[[maybe_unused]] const bool kFuzz = FuzzKinds(kKinds);`,
// and the fuzz build (QV_FUZZ, qv_add_fuzz) links that file with FuzzMain.cpp: the
// same fixture seeds the fuzzer and the same load, with its checks, runs every input.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <vector>

#include "RobustKind.h"

namespace robust {

struct FuzzTarget {
    const char* name;
    Fixture (*build)();
    std::function<void()> prepare; // makes the kind's environment, once before the first input
    std::function<int(const Bytes&)> load;
};

inline std::vector<FuzzTarget>& FuzzTargets()
{
    static std::vector<FuzzTarget> targets;
    return targets;
}

template <class Env, size_t N> bool FuzzKinds(const Kind<Env> (&kinds)[N])
{
    // One environment for all inputs, as the test runner keeps one for all copies. It
    // goes when the fuzzer ends the process, before the static objects of the platform
    // layer (its audio thread must be stopped by then).
    static Env* env = nullptr;
    for (const Kind<Env>& kind : kinds) {
        FuzzTargets().push_back({kind.name, kind.build,
                                 [] {
                                     if (env)
                                         return;
                                     env = new Env();
                                     atexit([] {
                                         delete env;
                                         env = nullptr;
                                     });
                                 },
                                 [&kind](const Bytes& bytes) { return kind.load(*env, bytes); }});
    }
    return true;
}

} // namespace robust
