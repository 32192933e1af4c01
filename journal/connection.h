// An owning handle of an SQLite connection, without SQLite's header, for the adapter's public class.
#pragma once

#include <memory>

#include "journal/namespace.h"

struct sqlite3;

namespace vornel::journal {

struct connection_closer {
    void operator()(sqlite3* db) const;
};
using connection = std::unique_ptr<sqlite3, connection_closer>;

}  // namespace vornel::journal
