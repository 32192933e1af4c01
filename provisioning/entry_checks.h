// The checks that the parameter and password entries pass before a request is sent, each
// failure naming its field, and the words for a printer's refusal. Shared by every front end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "registry/device_info.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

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

enum class entry_field { id, ip, mask, gateway, mac, password, new_password, confirm_password };

// A failed check: the field it concerns and the message the user reads.
struct entry_problem {
    entry_field field;
    std::wstring message;
};

// The field's name as the command line, plans and JSON spell it ("id", "ip", "new_password").
const char* field_key(entry_field field);
// What the field takes, in English, for errors that must say what is allowed.
const char* field_rule(entry_field field);

// A MAC address as a user types it that one printer can have: not a group address (broadcast
// included), not all zeros.
std::optional<mac_bytes> typed_printer_mac(const std::wstring& text);

// The first check that fails, in order of precedence. Addresses and the MAC address are read
// as a user types them; with DHCP off, an address no printer can work with, or a mask with a
// gap, fails too. A password must be 8 bytes on the wire, every character representable.
std::optional<entry_problem> param_entry_error(const param_entry& entry);
// The address part of those checks: IP address, mask and gateway as typed, with or without DHCP.
std::optional<entry_problem> address_entry_error(const std::wstring& ip_text, const std::wstring& mask_text,
                                                 const std::wstring& gateway_text, std::int32_t use_dhcp);
// The printer's current password as those checks take it: not empty, 8 bytes on the wire.
std::optional<entry_problem> password_error(const std::wstring& password);
// Whether the gateway lies outside the printer's subnet (DHCP off, entry checked): allowed,
// since it may be intended, but worth a word.
bool gateway_outside_subnet(const param_entry& entry);
// Whether the entry differs from the record in anything but the password.
bool params_changed(const param_entry& entry, const device_info& device);
// The record the printer holds once it has taken a checked entry.
device_info planned_record(const param_entry& entry, const device_info& current);

// The first password check that fails.
std::optional<entry_problem> password_entry_error(const std::wstring& old_password, const std::wstring& new_password,
                                                  const std::wstring& confirm_password);

// The message for a refusal with this status code, with the printer's ID filled in; a code
// without words of its own is shown in hexadecimal.
std::wstring status_message(std::uint8_t status, std::int32_t id);
// A front end's words for a text of messages.h (a format stays a format with the same
// specifiers): how the window and vornel-cli show the messages in the user's language.
using message_words = std::wstring (*)(const wchar_t* text);
// status_message with the format in the front end's words.
std::wstring status_message(std::uint8_t status, std::int32_t id, message_words words);

}  // namespace vornel::provisioning
