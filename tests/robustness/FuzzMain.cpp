// The entry of the robustness suite's fuzz targets: a binary holds the kinds of the
// tables linked into it and fuzzes the one named on its command line.
//   <binary> --kinds                          prints the names of its kinds
//   <binary> --kind=NAME [--seeds=DIR] [libFuzzer options] [corpus folders]
// --seeds writes the kind's data-kit fixture into DIR first, so that DIR can seed the
// corpus. libFuzzer leaves options with two dashes to the program. A failed check of
// the kind's load aborts, so the fuzzer keeps the input as it keeps one that a
// sanitizer reports.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ByteWriter.h"
#include "FuzzTargets.h"

namespace {

robust::FuzzTarget* g_target = nullptr;

// GoogleTest has printed the failure by then.
class AbortOnFailure : public ::testing::EmptyTestEventListener {
    void OnTestPartResult(const ::testing::TestPartResult& result) override
    {
        if (result.failed())
            abort();
    }
};

// The value of "--name=VALUE", or null.
const char* Option(const char* arg, const char* name)
{
    size_t n = strlen(name);
    return strncmp(arg, "--", 2) == 0 && strncmp(arg + 2, name, n) == 0 && arg[2 + n] == '=' ? arg + 3 + n : nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const char* kind = nullptr;
    const char* seeds = nullptr;
    for (int i = 1; i < *argc; i++) {
        const char* arg = (*argv)[i];
        if (strcmp(arg, "--kinds") == 0) {
            for (const robust::FuzzTarget& t : robust::FuzzTargets())
                printf("%s\n", t.name);
            exit(0);
        }
        if (const char* v = Option(arg, "kind"))
            kind = v;
        if (const char* v = Option(arg, "seeds"))
            seeds = v;
    }
    for (robust::FuzzTarget& t : robust::FuzzTargets()) {
        if (kind && strcmp(t.name, kind) == 0)
            g_target = &t;
    }
    if (!g_target) {
        fprintf(stderr, "name one of these kinds with --kind=NAME:");
        for (const robust::FuzzTarget& t : robust::FuzzTargets())
            fprintf(stderr, " %s", t.name);
        fprintf(stderr, "\n");
        exit(2);
    }
    ::testing::UnitTest::GetInstance()->listeners().Append(new AbortOnFailure);
    // The fixture first: a builder may set up folders of its own, the environment's
    // folders are the ones the loads see.
    if (seeds && !datakit::WriteFile(std::string(seeds) + "/fixture", g_target->build().bytes)) {
        fprintf(stderr, "cannot write the seed into %s\n", seeds);
        exit(2);
    }
    g_target->prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_target->load(robust::Bytes(data, data + size));
    return 0;
}
