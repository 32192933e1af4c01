// Dialog data exchange: moves a dialog's fields into its controls or back. A field that
// cannot be taken stops the exchange, after a prompt, with the focus on its control.
#pragma once

#include <string>

#include "platform/gui_types.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    // The control `nIDC` of the dialog, remembered as the one a failure points at.
    HWND PrepareCtrl(int nIDC);
    // Stops the exchange: focus on the last control, its whole text selected.
    void Fail();
    bool failed() const { return m_failed; }

    BOOL m_bSaveAndValidate;  // TRUE: from the controls into the fields
    CWnd* m_pDlgWnd;

private:
    HWND m_hWndLastControl = nullptr;
    bool m_failed = false;
};

// Attaches `rControl` to control `nIDC` the first time; its PreSubclassWindow runs then.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_Text(CDataExchange* pDX, int nIDC, std::wstring& value);
// The whole text as a decimal number that fits 32 bits; else the prompt "请输入一个正整数。" and Fail.
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
