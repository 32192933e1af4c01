// The string table.
#include "platform/resources.h"
#include "res/resource.h"

BOOL LoadStringW(UINT id, std::wstring& text) {
    if (id != IDS_ABOUTBOX) return FALSE;
    text = L"关于 Vornel(&A)...";
    return TRUE;
}
