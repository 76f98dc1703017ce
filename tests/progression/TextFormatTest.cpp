#include "progression/TextFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The one-argument form appended to a kept text gives what the general form gives, and keeps what was there.
TEST(TextFormatTest, OneArgumentAppendedAsTheGeneralFormWritesIt) {
    const char* texts[] = {"Jump {0} times",     "{0} coins", "Roll {0}", "no place", "{0}{0} twice",
                           "{1} stays, {0} not", "{0",        "{ {0} }",  "",         "{0}",
                           "a {{0}} b",          "{00}"};
    const char* args[] = {"25", "", "{0}", "1000000"};
    for (const char* text : texts)
        for (const char* arg : args) {
            SCOPED_TRACE(std::string(text) + " <- " + arg);
            std::string kept = "kept:";
            AppendFormattedText(kept, text, arg);
            EXPECT_EQ(kept, "kept:" + FormatText(text, {arg}));
        }
}

} // namespace
