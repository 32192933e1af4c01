// CWnd: a C++ object attached to a window handle. Messages for the handle reach the
// object's WindowProc, which looks them up in its message map and leaves the rest to the
// procedure the window had before (the control's own behaviour).
#pragma once

#include <string>

#include "platform/message_map.h"
#include "platform/window.h"

class CMenu;

class CWnd : public window_procedure {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    // The object attached to `hWnd`, or null when none is.
    static CWnd* FromHandlePermanent(HWND hWnd);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // What the window did before this object was attached.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The message being handled, passed on to DefWindowProc.
    LRESULT Default();

    // Attaches this object in front of the window's procedure; PreSubclassWindow runs first.
    BOOL SubclassWindow(HWND hWnd);
    virtual void PreSubclassWindow();
    // A message that the parent hands back to this control (drawing and measuring).
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT nFlags = 0);
    DWORD GetStyle() const;
    void GetWindowRect(RECT* rect) const;
    void GetClientRect(RECT* rect) const;
    CMenu* GetSystemMenu(BOOL bRevert);
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    BOOL ShowWindow(int nCmdShow);
    BOOL IsIconic() const;
    // Modal box owned by this window; the application's title when no caption is given.
    int MessageBox(const wchar_t* text, const wchar_t* caption = nullptr, UINT type = MB_OK);

    // Default processing of the messages that the message maps name.
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    void OnDestroy();
    void OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* lpMeasureItemStruct);

protected:
    virtual const message_map* GetMessageMap() const;
    // Finds the message in the map chain and calls its handler.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Forgets the handle once its window is gone.
    friend void destroy_window_tree(HWND hWnd);

private:
    window_procedure* m_pfnSuper = nullptr;
    struct current_message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } m_current{};
    CMenu* m_systemMenu = nullptr;
};

// The window's text: caption, button label, edit content.
std::wstring GetWindowTextW(HWND hWnd);
void SetWindowTextW(HWND hWnd, const std::wstring& text);
int GetDlgCtrlID(HWND hWnd);
HWND GetParent(HWND hWnd);
// The child window of `hDlg` with this control identifier, or null.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
// Sends WM_DESTROY to the window and its children, last child first, and drops their handles.
void destroy_window_tree(HWND hWnd);
