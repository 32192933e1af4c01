// Opening a journal in a test: the journal, or a test failure with the reason and nullptr.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "journal/sqlite_journal.h"

using namespace vornel::journal;

inline std::unique_ptr<sqlite_journal> open_journal(const std::string& path, bool read_only = false) {
    auto opened = sqlite_journal::open(path, read_only);
    if (const auto* why = std::get_if<std::string>(&opened)) {
        ADD_FAILURE() << *why;
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<sqlite_journal>>(opened));
}
