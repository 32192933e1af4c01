// The coloured list on the main dialog's template: cell fills, text, alignment, row height,
// colour overrides and the header's layout, proven on grabbed pixels where that is clearest.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTreeWidget>

#include "controls/list_ctrl_cl.h"
#include "res/resource.h"
#include "support/modal.h"

namespace {

// Checks the list control by what it paints. The dialog binds m_list to the template's list
// control and fills it with three centred columns and three rows as it opens. The tests run it
// with run_modal, change colours, selection, text or row height, then grab the rows as an image
// and compare pixels at places taken from the label rectangles. Changes must come before the grab,
// since the image is a snapshot. The last two tests read geometry instead of pixels.
class list_dialog : public CDialogEx {
public:
    list_dialog() : CDialogEx(IDD_VORNEL_DIALOG) {}

    CListCtrlCl m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_PRINTER_LIST, m_list); }
    BOOL OnInitDialog() override {
        // Goes first: the base class runs DoDataExchange, which binds m_list, and the inserts
        // below need a bound control.
        CDialogEx::OnInitDialog();
        m_list.InsertCenteredColumn(0, L"打印机ID", 100);
        m_list.InsertCenteredColumn(1, L"IP地址", 150);
        m_list.InsertCenteredColumn(2, L"MAC地址", 200);
        m_list.SetRowHeight(20);
        for (const auto* id : {L"1", L"2", L"3"}) {
            // Inserting at the current count appends, so the IDs 1, 2 and 3 land in rows 0, 1 and
            // 2.
            const int row = m_list.InsertItem(m_list.GetItemCount(), id);
            m_list.SetItemText(row, 1, L"192.168.1.100");
            m_list.SetItemText(row, 2, L"00-1A-2B-3C-4D-5E");
        }
        return TRUE;
    }
};

QTreeWidget* view_of(const CListCtrl& list) { return qobject_cast<QTreeWidget*>(widget_of(list.m_hWnd)); }
// Grabs the viewport without the header, so label rectangles are used on the image unshifted; this
// needs one image pixel per widget unit.
QImage grab_rows(const CListCtrl& list) { return view_of(list)->viewport()->grab().toImage(); }
QColor qcolor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
// A failed query is recorded as a test failure, but the caller still goes on with the rectangle.
RECT label_of(const CListCtrl& list, int row, int column) {
    RECT rect{};
    EXPECT_TRUE(list.GetSubItemRect(row, column, LVIR_LABEL, rect));
    return rect;
}
COLORREF background(CListCtrl& list) { return static_cast<COLORREF>(list.SendMessage(LVM_GETBKCOLOR)); }

// The bounding box of the pixels inside `area` that differ from `fill`.
QRect ink(const QImage& image, const QRect& area, QColor fill) {
    // Starts as a null rectangle, which uniting replaces with the first differing pixel; if none
    // differs it stays invalid, and callers read that as "nothing drawn".
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) != fill) box |= QRect(x, y, 1, 1);
    return box;
}
// RECT excludes its right and bottom edges while QRect's right() and bottom() are the last pixels
// inside, so width and height are passed: a RECT from 0 to 150 gives right() 149.
QRect qrect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
// Only a strictly darker pixel replaces the starting white, so an all-white area returns white.
QColor darkest(const QImage& image, const QRect& area) {
    QColor result(Qt::white);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y).lightness() < result.lightness()) result = image.pixelColor(x, y);
    return result;
}

TEST(ListCtrlCl, UnselectedCellIsListBackgroundWithBlackCentredTextOfTheCellFont) {
    list_dialog dialog;
    run_modal(dialog, [&] {
        EXPECT_EQ(dialog.m_list.m_headerCtrl.m_alignCodes, L"111");
        const QImage image = grab_rows(dialog.m_list);
        const QColor fill = qcolor(background(dialog.m_list));
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(column);
            const QRect cell = qrect(label_of(dialog.m_list, 1, column));
            // Opposite corners, one pixel in, lie outside the centred text and show the bare fill.
            EXPECT_EQ(image.pixelColor(cell.left() + 1, cell.top() + 1), fill);
            EXPECT_EQ(image.pixelColor(cell.right() - 1, cell.bottom() - 1), fill);
            const QRect text = ink(image, cell, fill);
            // Without any ink the margins measured below would mean nothing.
            ASSERT_TRUE(text.isValid());
            EXPECT_LT(darkest(image, cell).lightness(), 60);  // black, softened only at the edges
            EXPECT_LE(text.height(), 12);                      // the 12-unit cell font
            // Compares the left and right margins: 31 pixels of text in a cell of 100 leave 34 and
            // 35, a difference of 1, within the 2 allowed.
            EXPECT_LE(std::abs((text.left() - cell.left()) - (cell.right() - text.right())), 2);  // centred
        }
    });
}

TEST(ListCtrlCl, SelectedRowTakesTheHighlightWhateverTheOverridesSay) {
    list_dialog dialog;
    run_modal(dialog, [&] {
        dialog.m_list.m_cellBackColors.push_back({1, 1, RGB(255, 0, 0)});
        // Names row 0 yet competes with the highlight in row 1 as well, because a column override
        // ignores its row.
        dialog.m_list.m_columnBackColors.push_back({0, 2, RGB(0, 255, 0)});
        view_of(dialog.m_list)->topLevelItem(1)->setSelected(true);
        const QImage image = grab_rows(dialog.m_list);
        for (int column = 0; column < 3; ++column) {
            const RECT cell = label_of(dialog.m_list, 1, column);
            EXPECT_EQ(image.pixelColor(cell.left + 1, cell.top + 1), qcolor(GetSysColor(COLOR_HIGHLIGHT))) << column;
        }
    });
}

TEST(ListCtrlCl, FirstColumnFillStartsTwoPixelsLeftOfItsLabelOthersMatchTheirLabels) {
    list_dialog dialog;
    run_modal(dialog, [&] {
        const COLORREF red = RGB(255, 0, 0);
        const COLORREF green = RGB(0, 160, 0);
        // Neighbouring columns get different colours so that the exact pixel where one fill ends
        // and the next begins can be seen.
        dialog.m_list.m_columnBackColors = {{0, 0, red}, {0, 1, green}};
        const QImage image = grab_rows(dialog.m_list);
        const RECT first = label_of(dialog.m_list, 0, 0);
        const RECT second = label_of(dialog.m_list, 0, 1);
        const int y = first.top + 1;
        // Red at two pixels left of the label and not at three fixes the start of the fill
        // exactly.
        EXPECT_EQ(image.pixelColor(first.left - 2, y), qcolor(red));
        EXPECT_NE(image.pixelColor(first.left - 3, y), qcolor(red));
        EXPECT_EQ(image.pixelColor(second.left, y), qcolor(green));
        EXPECT_EQ(image.pixelColor(second.left - 1, y), qcolor(red));
        // RECT's right is exclusive: right - 1 is the column's last pixel, and right already
        // belongs to the third column, which has no override.
        EXPECT_EQ(image.pixelColor(second.right - 1, y), qcolor(green));
        EXPECT_NE(image.pixelColor(second.right, y), qcolor(green));
    });
}

// One set of override lists and the colours they must give row 0, column 1. Each entry is a row, a
// column and a colour.
struct override_case {
    const char* name;
    std::vector<CellColor> column_back, cell_back, column_text, cell_text;
    // 0xFFFFFFFF means the list's own background, known only once the dialog runs; RGB() leaves
    // the top byte zero, so no real colour equals it.
    COLORREF back;  // expected fill of row 0, column 1
    COLORREF text;  // expected colour of its text
};

void PrintTo(const override_case& c, std::ostream* os) { *os << c.name; }

class ListCtrlClOverrides : public ::testing::TestWithParam<override_case> {};

const COLORREF blue = RGB(0, 0, 255), yellow = RGB(255, 255, 0), green = RGB(0, 200, 0), red = RGB(220, 0, 0);

// In the third case the column entries for rows 99 and -5 still colour row 0, while the cell
// entries for row 1 don't reach it. In the second, the first of two matching entries wins: blue
// over yellow, red over green.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListCtrlClOverrides,
    ::testing::Values(
        override_case{"by_cell_beats_by_column", {{0, 1, blue}}, {{0, 1, yellow}}, {{0, 1, green}}, {{0, 1, red}}, yellow, red},
        override_case{"nearer_the_head_wins", {{0, 1, blue}, {0, 1, yellow}}, {}, {{0, 1, red}, {0, 1, green}}, {}, blue, red},
        override_case{"by_column_whatever_its_row", {{99, 1, green}}, {{1, 1, blue}}, {{-5, 1, red}}, {{1, 1, green}}, green,
                      red},
        override_case{"other_cells_untouched", {{0, 2, blue}}, {{0, 0, blue}}, {}, {}, 0xFFFFFFFF, RGB(0, 0, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(ListCtrlClOverrides, PickTheColourOfTheCell) {
    const override_case& c = GetParam();
    list_dialog dialog;
    run_modal(dialog, [&] {
        CListCtrlCl& list = dialog.m_list;
        list.m_columnBackColors = c.column_back;
        list.m_cellBackColors = c.cell_back;
        list.m_columnTextColors = c.column_text;
        list.m_cellTextColors = c.cell_text;
        const COLORREF back = c.back == 0xFFFFFFFF ? background(list) : c.back;
        const QImage image = grab_rows(list);
        const QRect cell = qrect(label_of(list, 0, 1));
        EXPECT_EQ(image.pixelColor(cell.left() + 1, cell.top() + 1), qcolor(back));
        // The strongest ink pixel of the text is the text colour.
        const QRect text = ink(image, cell, qcolor(back));
        ASSERT_TRUE(text.isValid());
        // Below the smallest distance, 0, so the first pixel is always taken and strongest is set.
        int best = -1;
        QColor strongest;
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x) {
                const QColor p = image.pixelColor(x, y);
                const QColor b = qcolor(back);
                // Softened edge pixels are blends of text and fill, so the pixel farthest from the
                // fill, summed over the three channels, comes closest to the pure text colour.
                const int distance = std::abs(p.red() - b.red()) + std::abs(p.green() - b.green()) + std::abs(p.blue() - b.blue());
                if (distance > best) best = distance, strongest = p;
            }
        const QColor want = qcolor(c.text);
        // The slack of 90 over three channels allows for softening but still tells the cases'
        // colours apart: this red and green are 220 + 200 = 420 apart.
        EXPECT_LE(std::abs(strongest.red() - want.red()) + std::abs(strongest.green() - want.green()) +
                      std::abs(strongest.blue() - want.blue()),
                  90)
            << strongest.name().toStdString() << " want " << want.name().toStdString();
    });
}

// Each line of a cell's text is drawn centred on its own line; a text cut at 255 characters
// loses the line that starts at character 256.
TEST(ListCtrlCl, TextIsCutTo255Characters) {
    list_dialog dialog;
    run_modal(dialog, [&] {
        CListCtrlCl& list = dialog.m_list;
        list.SetRowHeight(60);
        const std::wstring first_line(255, L'1');
        // The 255 digits use up the whole limit, so the line break and the W's after it are cut.
        list.SetItemText(0, 1, (first_line + L'\n' + std::wstring(44, L'W')).c_str());
        // The control row: the same W's after a short first line must show up, or an empty strip
        // in row 0 would prove nothing.
        list.SetItemText(1, 1, (L"1\n" + std::wstring(44, L'W')).c_str());
        const QImage image = grab_rows(list);
        const QColor fill = qcolor(background(list));
        const auto second_line = [&](int row) {
            const RECT cell = label_of(list, row, 1);
            // A strip 18 pixels high starting 40 below the top of the 60-pixel row, where the
            // second line is looked for.
            return QRect(cell.left, cell.top + 40, cell.right - cell.left, 18);
        };
        EXPECT_FALSE(ink(image, second_line(0), fill).isValid());
        EXPECT_TRUE(ink(image, second_line(1), fill).isValid());
    });
}

TEST(ListCtrlCl, RowHeightComesFromTheMeasureRequest) {
    list_dialog dialog;
    run_modal(dialog, [&] {
        CListCtrlCl& list = dialog.m_list;
        // Asks for the rectangle on each call, so a height read after SetRowHeight is the new one.
        const auto height = [&](int row) {
            const RECT r = label_of(list, row, 1);
            return r.bottom - r.top;
        };
        EXPECT_EQ(height(0), 20);
        EXPECT_EQ(label_of(list, 1, 1).top - label_of(list, 0, 1).top, 20);
        list.SetRowHeight(0);  // a measure request that keeps the platform's height
        // The platform's height isn't fixed here, so it only has to be positive and differ from
        // the 20 set before.
        EXPECT_NE(height(2), 20);
        EXPECT_GT(height(2), 0);
    });
}

TEST(HeaderCtrlCl, LayoutScalesTheHeightAndPutsTheTopAtTheHeight) {
    list_dialog dialog;
    run_modal(dialog, [&] {
        CHeaderCtrlCl& header = dialog.m_list.m_headerCtrl;
        // Sends a layout request for an area starting at `top` and returns the height answered.
        // The reply overwrites the area, so each call builds a new one.
        const auto layout = [&](long top) {
            RECT area{0, top, 400, 300};
            WINDOWPOS position{};
            HDLAYOUT request{&area, &position};
            EXPECT_TRUE(header.SendMessage(HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&request)));
            EXPECT_EQ(area.top, position.cy);  // the height alone, not the old top plus the height
            return position.cy;
        };
        const int natural = layout(0);
        EXPECT_GT(natural, 0);
        // Moving the area down by 7 must not change the height.
        EXPECT_EQ(layout(7), natural);
        header.m_heightScale = 1.5f;
        // The scaled height is cut to a whole number, not rounded: 25 would give 37.5 and so 37.
        EXPECT_EQ(layout(0), static_cast<int>(1.5f * static_cast<float>(natural)));
        // The rows start right below the header.
        view_of(dialog.m_list)->doItemsLayout();
        // The viewport's y includes the tree's frame; taking that off leaves the space above the
        // rows, which must equal the header's height, here with the 1.5 scale still set.
        EXPECT_EQ(view_of(dialog.m_list)->viewport()->y() - view_of(dialog.m_list)->frameWidth(),
                  view_of(dialog.m_list)->header()->sizeHint().height());
    });
}

}  // namespace
