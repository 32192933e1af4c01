// The passwords typed in this window for the printers it lists.
#pragma once

#include <string>
#include <unordered_map>

#include "registry/device_info.h"
#include "ui/namespace.h"

namespace vornel::ui {

// Owned by the main dialog: a dialog opens on a printer with the password that last worked for
// it, and none of them lives in the registry's records. Keyed by record, so a new search, which
// makes new records, starts with none; wiped then and when it goes.
class printer_passwords {
public:
    printer_passwords() = default;
    ~printer_passwords();
    printer_passwords(const printer_passwords&) = delete;
    printer_passwords& operator=(const printer_passwords&) = delete;

    // The password kept for the record, empty until one worked; the parameter dialog writes it.
    std::wstring& of(const device_info* record) { return kept[record]; }
    // A password change sent: the old one is dropped, and the new one kept once the printer's
    // answer says it has it (`confirmed`).
    void expect(const device_info* record, const std::wstring& new_password);
    // The printer answered a password change (the registry's update_password).
    void confirmed(const device_info* record);
    // Wipes them all: the records they belong to are going.
    void clear();

private:
    std::unordered_map<const device_info*, std::wstring> kept;
    std::unordered_map<const device_info*, std::wstring> expected;
};

}  // namespace vornel::ui
