// Windows owned by the main thread: a handle table of hidden message targets, posted
// messages delivered by the running event loop, and the window procedure that hands each
// message to ProcessWindowMessage and falls back to DefWindowProc.
#pragma once

#include "platform/win_types.h"

// What a window handle leads to: the procedure that every message for the window goes
// through. Subclassing a window puts another procedure in front of the one it had.
class window_procedure {
public:
    virtual ~window_procedure() = default;
    virtual LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) = 0;
};

// The message-map half of a window: returns TRUE when it handled the message.
class CMessageMap {
public:
    virtual ~CMessageMap() = default;
    virtual BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                                      DWORD dwMsgMapID) = 0;
};

class CWindow {
public:
    HWND m_hWnd = nullptr;
};

// A window whose messages go to the derived class's message map. The window is never
// shown: it exists only to receive messages on the main thread.
class CWindowImplRoot : public CWindow, public CMessageMap, public window_procedure {
public:
    ~CWindowImplRoot() override;

    // Fails (returns nullptr) when there is no application object to run an event loop.
    HWND Create(HWND hWndParent, const RECT& rect, const wchar_t* szWindowName = nullptr, DWORD dwStyle = 0,
                DWORD dwExStyle = 0, UINT nID = 0, void* lpCreateParam = nullptr);
    BOOL DestroyWindow();

    // Default processing: nothing is done with the message.
    LRESULT DefWindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam);
    // Called once the window is gone.
    virtual void OnFinalMessage(HWND hWnd);

    // The window procedure: the message map first, default processing for what it leaves.
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
};

template <class T>
class CWindowImpl : public CWindowImplRoot {};

// Queues the message for the window; it is delivered on the main thread by whichever
// event loop runs. FALSE when the handle names no live window.
BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Delivers the message at once. Returns 0 when the handle names no live window.
LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL IsWindow(HWND hWnd);
