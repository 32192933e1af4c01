// Typed passwords, wiped when they go.
#include "ui/printer_passwords.h"

#include "protocol/secrets.h"

namespace vornel::ui {

namespace {

// Keeps passwords in two maps by record: those in use, and those waiting for the printer's answer.
// expect fills the second, confirmed moves an entry to the first, and strings are wiped before
// they are replaced or dropped.
void wipe_all(std::unordered_map<const device_info*, std::wstring>& passwords) {
    for (auto& [record, password] : passwords) wipe(password);
    passwords.clear();
}

}  // namespace

printer_passwords::~printer_passwords() { clear(); }

void printer_passwords::expect(const device_info* record, const std::wstring& new_password) {
    wipe(kept[record]);
    std::wstring& waiting = expected[record];
    wipe(waiting);
    waiting = new_password;
}

void printer_passwords::confirmed(const device_info* record) {
    const auto waiting = expected.find(record);
    // With no change waiting, the kept password stays as it is.
    if (waiting == expected.end()) return;
    std::wstring& password = kept[record];
    wipe(password);
    password = std::move(waiting->second);
    expected.erase(waiting);
}

void printer_passwords::clear() {
    wipe_all(kept);
    wipe_all(expected);
}

}  // namespace vornel::ui
