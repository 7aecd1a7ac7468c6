// One file kind of the robustness suite: a good fixture made by the data kit and the
// loader that reads it. The runner loads the fixture, then every damaged copy of it;
// a loader must refuse a copy with an error code or take it and give a result its
// users can rely on (the kind's load checks that), and never crash or read out of
// bounds (the sanitizer builds catch those). A kind that names its file says so: a
// cut copy it refuses must leave a log line naming that file.
#pragma once
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Variants.h"

namespace robust {

template <class Env> struct Kind {
    const char* name; // letters and digits only: it names the test
    Fixture (*build)();
    // Puts the bytes where the loader looks and runs it: 0 when the loader took them,
    // its negative code when it refused them.
    int (*load)(Env& env, const Bytes& bytes);
    Limits limits = {};
    // The file's name as the log gives it, for a kind whose loader names a damaged file.
    const char* named = nullptr;
};

template <class Env> void RunKind(Env& env, const Kind<Env>& kind)
{
    Fixture fixture = kind.build();
    ASSERT_FALSE(fixture.bytes.empty());
    {
        LogCapture log;
        ASSERT_EQ(kind.load(env, fixture.bytes), 0) << "the good fixture must load";
        if (kind.named) {
            EXPECT_EQ(log.LinesWith({kind.named, "damaged"}), 0) << log.All();
        }
    }
    uint32_t seed = 0x5EED;
    for (const char* c = kind.name; *c; c++)
        seed = seed * 31 + uint8_t(*c);
    for (const Variant& v : MakeVariants(fixture, kind.limits, seed)) {
        SCOPED_TRACE(v.what);
        LogCapture log;
        const int rc = kind.load(env, v.bytes);
        if (kind.named && rc != 0 && v.what.rfind("cut", 0) == 0) {
            EXPECT_GE(log.LinesWith({kind.named, "damaged"}), 1) << "a refused cut copy is named\n" << log.All();
        }
        if (::testing::Test::HasFailure()) // the first damaged copy that breaks the loader is enough
            return;
    }
}

template <class Env> void PrintTo(const Kind<Env>& kind, std::ostream* out) { *out << kind.name; }

template <class Env> std::string KindName(const ::testing::TestParamInfo<Kind<Env>>& info)
{
    return info.param.name;
}

} // namespace robust
