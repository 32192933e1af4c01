// CDialog: a modal dialog made from a dialog template. DoModal builds the window and its
// controls, runs OnInitDialog, and returns the value given to EndDialog.
#pragma once

#include "platform/data_exchange.h"
#include "platform/wnd.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // -1 when the template does not exist.
    virtual std::intptr_t DoModal();
    // Runs the data exchange into the controls; TRUE gives the focus to the first tab stop.
    virtual BOOL OnInitDialog();
    // Takes the fields from the controls and, when that succeeds, ends with IDOK.
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int nResult);
    // FALSE when a field could not be taken from its control.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()
};

class CDialogEx : public CDialog {
public:
    using CDialog::CDialog;
};
