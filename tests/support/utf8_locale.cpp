// Runs a suite's tests in the C.UTF-8 locale, whose codeset the text conversions use.
#include <gtest/gtest.h>

#include <clocale>

namespace {

class utf8_locale : public ::testing::Environment {
    void SetUp() override { std::setlocale(LC_ALL, "C.UTF-8"); }
};

[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new utf8_locale);

}  // namespace
