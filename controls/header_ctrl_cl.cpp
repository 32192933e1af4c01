// The header's layout handler.
#include "controls/header_ctrl_cl.h"

BEGIN_MESSAGE_MAP(CHeaderCtrlCl, CHeaderCtrl)
    ON_MESSAGE(HDM_LAYOUT, &CHeaderCtrlCl::OnHeaderLayout)
END_MESSAGE_MAP()

LRESULT CHeaderCtrlCl::OnHeaderLayout(WPARAM, LPARAM lParam) {
    const LRESULT result = DefWindowProc(HDM_LAYOUT, 0, lParam);
    auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
    const int height = static_cast<int>(m_heightScale * static_cast<float>(layout->pwpos->cy));
    layout->pwpos->cy = height;
    layout->prc->top = height;
    return result;
}
