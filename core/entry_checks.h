// The checks that the parameter and password entries pass before a request is sent, with
// their messages, and the words for a printer's refusal. Shared by the dialogs and vornel-cli.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/device_info.h"

// What the user typed for a set-parameters request.
struct param_entry {
    std::uint32_t new_id = 0;
    std::wstring ip_text;
    std::wstring mask_text;
    std::wstring gateway_text;
    std::wstring mac_text;
    std::wstring password_text;
    std::int32_t use_dhcp = 0;

    ~param_entry();  // wipes the password
};

// The message of the first check that fails, in order of precedence, or empty. Addresses and
// the MAC address are read as a user types them; with DHCP off, an address no printer can
// work with, or a mask with a gap, fails too. A password must be 8 bytes on the wire.
std::wstring param_entry_error(const param_entry& entry);
// Whether the gateway lies outside the printer's subnet (DHCP off, entry checked): allowed,
// since it may be intended, but worth a word.
bool gateway_outside_subnet(const param_entry& entry);
// Whether the entry differs from the record in anything but the password.
bool params_changed(const param_entry& entry, const device_info& device);

// Sends a checked, changed entry: the typed password goes into the record's password slot,
// where it stays, and the request carries it to the printer at its current address.
void send_param_entry(const param_entry& entry, device_info& device);

// The message of the first password check that fails, or empty.
std::wstring password_entry_error(const std::wstring& old_password, const std::wstring& new_password,
                                  const std::wstring& confirm_password);

// Sends a checked password change: the current password passes through the record's slot,
// which is empty again afterwards until the printer's answer fills it.
void send_password_change(const std::wstring& old_password, const std::wstring& new_password, device_info& device);

// The message for a refusal with this status code, with the printer's ID filled in; a code
// without words of its own is shown in hexadecimal.
std::wstring status_message(std::uint8_t status, std::int32_t id);

extern const wchar_t* const no_printer_selected;
