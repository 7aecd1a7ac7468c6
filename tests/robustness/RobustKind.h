// One file kind of the robustness suite: a good fixture made by the data kit and the
// loader that reads it. The runner loads the fixture, then every damaged copy of it;
// a loader must refuse a copy with an error code or take it and give a result its
// users can rely on (the kind's load checks that), and never crash or read out of
// bounds (the sanitizer builds catch those).
#pragma once
#include <gtest/gtest.h>

#include "Variants.h"

namespace robust {

template <class Env> struct Kind {
    const char* name; // letters and digits only: it names the test
    Fixture (*build)();
    // Puts the bytes where the loader looks and runs it: 0 when the loader took them,
    // its negative code when it refused them.
    int (*load)(Env& env, const Bytes& bytes);
    Limits limits = {};
};

template <class Env> void RunKind(Env& env, const Kind<Env>& kind)
{
    Fixture fixture = kind.build();
    ASSERT_FALSE(fixture.bytes.empty());
    ASSERT_EQ(kind.load(env, fixture.bytes), 0) << "the good fixture must load";
    uint32_t seed = 0x5EED;
    for (const char* c = kind.name; *c; c++)
        seed = seed * 31 + uint8_t(*c);
    for (const Variant& v : MakeVariants(fixture, kind.limits, seed)) {
        SCOPED_TRACE(v.what);
        kind.load(env, v.bytes);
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
