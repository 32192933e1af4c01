// CHeaderCtrlCl: the header of the coloured list. It keeps the per-column alignment codes
// that the list's drawing reads and scales the header's height when the header is laid
// out; the header is painted by the platform as usual.
#pragma once

#include <string>

#include "platform/list_ctrl.h"

class CHeaderCtrlCl : public CHeaderCtrl {
public:
    // One code per column in insertion order: '0' left, '1' centre, '2' right.
    std::wstring m_alignCodes;
    float m_heightScale = 1.0f;

    // HDM_LAYOUT: the platform's layout with the height scaled; the rectangle's top
    // becomes the new height.
    LRESULT OnHeaderLayout(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
