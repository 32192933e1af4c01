// The printer list: its model's batches and texts, the cells' drawing rules proven on grabbed
// pixels, row and header heights, keyboard, activation, context menu, focus and accessibility.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QPushButton>
#include <QVBoxLayout>

#include <deque>

#include "controls/list_cell_delegate.h"
#include "shown_list.h"

using namespace vornel::controls;

namespace {

// The bounding box of the pixels inside `area` that differ from `fill`.
QRect ink(const QImage& image, const QRect& area, QColor fill) {
    // Starts as a null rectangle, which a union ignores, so the first differing pixel sets the
    // box. If none differs the result stays invalid, which callers test with isValid().
    QRect box;
    // Clipped to the image because an area may reach past its edges, where there are no pixels to
    // read.
    for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y)
        for (int x = std::max(area.left(), 0); x <= std::min(area.right(), image.width() - 1); ++x)
            if (image.pixelColor(x, y) != fill) box |= QRect(x, y, 1, 1);
    // In the image's coordinates, not relative to the area; callers subtract the cell's edge
    // themselves.
    return box;
}

// The pixel inside `area` farthest from `fill`: the text colour, where antialiasing left it whole.
QColor strongest(const QImage& image, const QRect& area, QColor fill) {
    // Below the smallest possible distance, 0, so the first pixel is taken in any case and a blank
    // area gives back the fill colour.
    int best = -1;
    QColor result;
    // Not clipped, unlike in ink(): the area must lie inside the image.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            // The sum of the three channel differences, from 0 for the same colour up to 765
            // between black and white.
            const int distance =
                std::abs(p.red() - fill.red()) + std::abs(p.green() - fill.green()) + std::abs(p.blue() - fill.blue());
            // Strictly greater, so the first of several equally distant pixels is kept.
            if (distance > best) best = distance, result = p;
        }
    return result;
}

// `index` painted by the list's delegate into `rect` of an image of the list's background.
QImage painted_cell(const printer_list_view& list, const QModelIndex& index, QSize size, QRect rect) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(list.viewport()->palette().color(QPalette::Base));
    QPainter painter(&image);
    QStyleOptionViewItem option;
    // Takes palette, font and state from the list. The delegate is then called directly, so the
    // list need not be shown and the index may belong to another model.
    option.initFrom(&list);
    option.rect = rect;
    list.itemDelegate()->paint(&painter, option, index);
    return image;
}

// The same measure as in strongest(), 0 to 765. The tests accept up to 90 for text, since
// antialiasing may leave no pixel of the pure colour.
int colour_distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

TEST(PrinterListModel, TextsAreMadeFromTheRecord) {
    struct text_case {
        device_info record;
        QString id, ip, mac;
    };
    // Covers the ends of the ranges: the largest 32-bit ID, address bytes 0 and 255, and MAC bytes
    // that need a leading zero or a capital letter. A negative ID is shown with its sign here,
    // while the parameter dialog shows it unsigned.
    const std::vector<text_case> cases{
        {printer(1001, {192, 168, 1, 100}, 0x5E), "1001", "192.168.1.100", "00-1A-2B-3C-4D-5E"},
        {printer(-5, {0, 0, 0, 0}, 0), "-5", "0.0.0.0", "00-1A-2B-3C-4D-00"},
        {printer(2147483647, {255, 255, 255, 255}, 0xFF), "2147483647", "255.255.255.255", "00-1A-2B-3C-4D-FF"},
    };
    printer_list_view list;
    // Position 99 is past the end each time, so the columns are appended in the order of the
    // titles.
    for (const auto* title : {L"打印机ID", L"IP地址", L"MAC地址"}) list.insert_centered_column(99, title, 100);
    // The model keeps the pointer, so the loop must take the cases by reference; the address of a
    // copy would not outlive its pass.
    for (const text_case& c : cases) list.model().append(&c.record);
    // Appended records become rows only once the event loop has run, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.model().rowCount() == 3; }));
    printer_list_model& model = list.model();
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const text_case& c = cases[static_cast<std::size_t>(row)];
        // Compares addresses: a row leads to the very record that was appended.
        EXPECT_EQ(model.record(row), &c.record);
        const QStringList want{c.id, c.ip, c.mac};
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(model.index(row, column).data(Qt::DisplayRole).toString(), want[column]);
            EXPECT_EQ(model.index(row, column).data(Qt::AccessibleTextRole).toString(), want[column]);
        }
    }
    // Row numbers just outside both ends give null and not a neighbouring record.
    EXPECT_EQ(model.record(3), nullptr);
    EXPECT_EQ(model.record(-1), nullptr);
}

TEST(PrinterListModel, ColumnsAreInsertedWithTheirTitlesUpToOnePerField) {
    printer_list_view list;
    // A negative position is refused, unlike one past the end.
    EXPECT_EQ(list.insert_centered_column(-1, L"x", 10), -1);
    EXPECT_EQ(list.insert_centered_column(0, L"打印机ID", 100), 0);
    EXPECT_EQ(list.insert_centered_column(5, L"IP地址", 150), 1);  // past the end: appended
    EXPECT_EQ(list.insert_centered_column(2, L"MAC地址", 200), 2);
    // The fourth column has no field to show and is refused, although the position itself would
    // fit.
    EXPECT_EQ(list.insert_centered_column(3, L"more", 10), -1);
    // Five calls, two of them refused, give five codes. As they are all 1, the extra ones do not
    // shift the alignment of the three columns.
    EXPECT_EQ(list.m_header.m_align_codes, "11111");  // a code for every call, as the list always had
    const QStringList titles{"打印机ID", "IP地址", "MAC地址"};
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(list.model().headerData(column, Qt::Horizontal).toString(), titles[column]);
    EXPECT_EQ(list.columnWidth(0), 100);
    EXPECT_EQ(list.columnWidth(1), 150);
    EXPECT_EQ(list.columnWidth(2), 200);
}

// A burst of answers costs one insertion when nothing runs between them, and at most one per
// pass of the event loop when something does; rows keep the order of discovery.
TEST(PrinterListModel, AppendedRecordsAreInsertedInBatchesInOrder) {
    // The model holds pointers into this container, so it is built in full beforehand and never
    // changed.
    const std::deque<device_info> records = numbered_records(15000);
    printer_list_model model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    for (int n = 0; n < 10000; ++n) model.append(&records[static_cast<std::size_t>(n)]);
    // append() only queues: no event has been processed yet, so there is no row.
    EXPECT_EQ(model.rowCount(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount() == 10000; }));
    ASSERT_EQ(inserted.count(), 1);
    // The signal's arguments are the parent, the first row and the last row, with the last
    // included: 0 to 9999 for 10000 records.
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 9999);

    inserted.clear();
    const int passes = 50;
    for (int pass = 0; pass < passes; ++pass) {
        // Goes on from record 10000; the last pass ends at 10000 + 49 * 100 + 99 = 14999.
        for (int n = 0; n < 100; ++n) model.append(&records[static_cast<std::size_t>(10000 + pass * 100 + n)]);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount() == 15000; }));
    // One insertion for each pass at most, and one more for what is still waiting after the last
    // pass.
    EXPECT_LE(inserted.count(), passes + 1);
    // Follows the insertions as a chain: each must start on the row after the previous one's end,
    // so a gap or an overlap shows at once.
    int next = 10000;
    for (const QList<QVariant>& insertion : inserted) {
        EXPECT_EQ(insertion[1].toInt(), next);
        next = insertion[2].toInt() + 1;
    }
    EXPECT_EQ(next, 15000);
    // Stops at the first wrong row, as one misplaced record would otherwise fail for thousands of
    // rows.
    for (int row = 0; row < 15000; ++row)
        if (model.record(row) != &records[static_cast<std::size_t>(row)]) FAIL() << "row " << row;
}

TEST(PrinterListModel, AnUpdatedRecordRepaintsItsOwnRowOnly) {
    shown_list shown(5);
    printer_list_model& model = shown.list.model();
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Written straight into the record, which the model reads through its pointer. The new text is
    // there without a copy to refresh; updated() only has to announce it.
    shown.records[3].id = 4242;
    model.updated(&shown.records[3]);
    ASSERT_EQ(changed.count(), 1);
    // The announced range runs from column 0 to column 2 of row 3, the whole row and no other.
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(3, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), model.index(3, 2));
    EXPECT_EQ(model.index(3, 0).data().toString(), "4242");

    // Neither a record not listed nor one still waiting for its batch has a row to repaint.
    const device_info stranger = numbered(99), waiting = numbered(100);
    model.updated(&stranger);
    model.append(&waiting);
    model.updated(&waiting);
    // Still the one signal from before, so both calls were ignored.
    EXPECT_EQ(changed.count(), 1);
}

TEST(PrinterListModel, ClearDropsShownAndWaitingRows) {
    shown_list shown(4);
    printer_list_model& model = shown.list.model();
    // Selected so that the test also shows that no selection survives the rows it belonged to.
    shown.list.selectionModel()->select(model.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const device_info waiting = numbered(50);
    // Still queued when clear() runs, as the event loop gets no turn in between.
    model.append(&waiting);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.record(0), nullptr);
    EXPECT_TRUE(shown.list.selected_rows().empty());
    // Three flush intervals are enough for a flush left over from before the clear to run and
    // bring the waiting record back.
    QTest::qWait(3 * printer_list_model::flush_interval_ms);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(inserted.count(), 0);
    // A record listed again after the clear gets a row of its own.
    model.append(&shown.records[2]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount() == 1; }));
    EXPECT_EQ(model.record(0), &shown.records[2]);
}

TEST(PrinterListView, UnselectedCellIsListBackgroundWithBlackCentredTextOfTheCellFont) {
    shown_list shown;
    // One centre code for each of the three columns, which the position check below relies on.
    EXPECT_EQ(shown.list.m_header.m_align_codes, "111");
    const QImage image = shown.rows();
    const QColor fill = shown.background();
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        const QRect cell = shown.cell(1, column);
        // Opposite corners lie outside the text, so they show the fill and that it covers the
        // cell.
        EXPECT_EQ(image.pixelColor(cell.topLeft()), fill);
        EXPECT_EQ(image.pixelColor(cell.bottomRight()), fill);
        const QRect text = ink(image, cell, fill);
        // Without ink the box is invalid and its edges would make the measurements below
        // meaningless.
        ASSERT_TRUE(text.isValid());
        EXPECT_LT(strongest(image, cell, fill).lightness(), 60);  // black, softened only at the edges
        EXPECT_LE(text.height(), 12);                             // the 12-pixel cell font
        // Column 0 is centred in what remains after its indent, not in the full cell.
        const int label_left = cell.left() + (column == 0 ? list_cell_delegate::first_label_indent : 0);
        // The free space left and right of the text may differ by 2 pixels, which leaves room for
        // rounding and for the glyphs' own margins.
        EXPECT_LE(std::abs((text.left() - label_left) - (cell.right() - text.right())), 2);
    }
}

// Column 0's label starts 2 pixels into the cell, its fill at the cell's edge: the same text
// left-aligned in columns 0 and 1 starts 2 pixels further in in column 0.
TEST(PrinterListView, FirstColumnFillsItsWholeCellAndIndentsItsLabel) {
    shown_list shown;
    printer_list_view& list = shown.list;
    const QColor red(255, 0, 0), green(0, 160, 0);
    // An entry is row, column, colour. The two fills differ so that the border between the cells
    // can be seen.
    list.m_column_back_colors = {{0, 0, red}, {0, 1, green}};
    // Code 0 aligns to the left, so the start of the text depends on the indent and not on the
    // length of the text.
    list.m_header.m_align_codes = "00";
    const QImage image = shown.rows();
    const QRect first = shown.cell(0, 0), second = shown.cell(0, 1);
    EXPECT_EQ(first.left(), 0);
    for (const QPoint p : {first.topLeft(), first.bottomLeft(), first.topRight(), first.bottomRight()})
        EXPECT_EQ(image.pixelColor(p), red);
    for (const QPoint p : {second.topLeft(), second.bottomRight()}) EXPECT_EQ(image.pixelColor(p), green);
    // The first pixel past the second cell must not be green: the fill ends with its column.
    EXPECT_NE(image.pixelColor(second.right() + 1, second.top()), green);
    // "1000" and "10.0.0.1" both start with the same glyph.
    const int first_start = ink(image, first, red).left() - first.left();
    // Both starts contain the same blank margin of the shared first glyph, so it cancels out in
    // the difference and only the indent remains.
    const int second_start = ink(image, second, green).left() - second.left();
    EXPECT_EQ(first_start - second_start, list_cell_delegate::first_label_indent);
}

TEST(PrinterListView, SelectedRowTakesTheHighlightWhateverTheOverridesSay) {
    shown_list shown;
    printer_list_view& list = shown.list;
    // One kind of override for each column of row 1: text colour in column 0, a fill by cell in
    // column 1 and a fill by column in column 2. The highlight must win over all three.
    list.m_cell_back_colors.push_back({1, 1, QColor(255, 0, 0)});
    list.m_column_back_colors.push_back({0, 2, QColor(0, 255, 0)});
    list.m_cell_text_colors.push_back({1, 0, QColor(0, 0, 255)});
    list.selectionModel()->select(list.model().index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QImage image = shown.rows();
    // The active group is named explicitly, as a palette can hold other highlight colours for
    // inactive windows.
    const QColor highlight = list.palette().color(QPalette::Active, QPalette::Highlight);
    const QColor highlight_text = list.palette().color(QPalette::Active, QPalette::HighlightedText);
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        const QRect cell = shown.cell(1, column);
        EXPECT_EQ(image.pixelColor(cell.topLeft()), highlight);
        EXPECT_EQ(image.pixelColor(cell.bottomRight()), highlight);
        EXPECT_LE(colour_distance(strongest(image, cell, highlight), highlight_text), 90);
    }
}

struct override_case {
    const char* name;
    // Each list is handed to the member of the view that has the same role; an entry is row,
    // column, colour.
    std::vector<cell_color> column_back, cell_back, column_text, cell_text;
    QColor back;  // expected fill of row 0, column 1; invalid: the list's background
    QColor text;  // expected colour of its text
};

// Names the case in failure reports, where the colour lists would otherwise appear as raw bytes.
void PrintTo(const override_case& c, std::ostream* os) { *os << c.name; }

class PrinterListViewOverrides : public ::testing::TestWithParam<override_case> {};

const QColor blue(0, 0, 255), yellow(255, 255, 0), green(0, 200, 0), red(220, 0, 0);

// The cases look at row 0, column 1. An entry in the lists by cell must match both numbers, so {1,
// 1} leaves that cell alone. In the lists by column the row is ignored, so {99, 1} and {-5, 1}
// still apply. A match by cell beats one by column, and of two matches in the same list the first
// wins: blue before yellow. Without a match the list's background and black text remain.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterListViewOverrides,
    ::testing::Values(
        override_case{
            "by_cell_beats_by_column", {{0, 1, blue}}, {{0, 1, yellow}}, {{0, 1, green}}, {{0, 1, red}}, yellow, red},
        override_case{
            "nearer_the_head_wins", {{0, 1, blue}, {0, 1, yellow}}, {}, {{0, 1, red}, {0, 1, green}}, {}, blue, red},
        override_case{"by_column_whatever_its_row",
                      {{99, 1, green}},
                      {{1, 1, blue}},
                      {{-5, 1, red}},
                      {{1, 1, green}},
                      green,
                      red},
        override_case{"other_cells_untouched",
                      {{0, 2, blue}},
                      {{0, 0, blue}},
                      {{0, 0, red}},
                      {{1, 1, red}},
                      QColor(),
                      Qt::black}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Sets all four lists at once, draws the rows and reads the fill from two corners and the text
// colour from the pixel farthest from that fill.
TEST_P(PrinterListViewOverrides, PickTheColourOfTheCell) {
    const override_case& c = GetParam();
    shown_list shown;
    printer_list_view& list = shown.list;
    list.m_column_back_colors = c.column_back;
    list.m_cell_back_colors = c.cell_back;
    list.m_column_text_colors = c.column_text;
    list.m_cell_text_colors = c.cell_text;
    // An invalid colour in the case stands for the list's own background, which is known only once
    // the list exists.
    const QColor back = c.back.isValid() ? c.back : shown.background();
    const QImage image = shown.rows();
    const QRect cell = shown.cell(0, 1);
    EXPECT_EQ(image.pixelColor(cell.topLeft()), back);
    EXPECT_EQ(image.pixelColor(cell.bottomRight()), back);
    // Measured against the expected fill of the case, since the text has to stand out from that
    // and not from the list's background.
    const QColor text = strongest(image, cell, back);
    EXPECT_LE(colour_distance(text, c.text), 90)
        << text.name().toStdString() << " want " << c.text.name().toStdString();
}

// Where the text of each column sits for the header's codes.
TEST(PrinterListView, AlignmentCodesPlaceTheText) {
    enum side { left, centre, right };
    struct alignment_case {
        QString codes;
        side sides[3];
    };
    // Code 0 is left, 1 centre and 2 right, one character for each column from the left.
    const std::vector<alignment_case> cases{
        {"012", {left, centre, right}},
        {"21x", {right, centre, centre}},  // an unknown code centres
        {"2", {right, centre, centre}},    // so does a missing one
    };
    shown_list shown;
    printer_list_view& list = shown.list;
    const QColor fill = shown.background();
    for (const alignment_case& c : cases) {
        list.m_header.m_align_codes = c.codes;
        const QImage image = shown.rows();
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(c.codes.toStdString() + " column " + std::to_string(column));
            QRect label = shown.cell(0, column);
            // The label of column 0 starts after the indent, so its margins are measured from
            // there.
            if (column == 0) label.setLeft(label.left() + list_cell_delegate::first_label_indent);
            const QRect text = ink(image, label, fill);
            ASSERT_TRUE(text.isValid());
            // The free space on each side of the text, the measure for all three alignments.
            const int before = text.left() - label.left(), after = label.right() - text.right();
            switch (c.sides[column]) {
            case left: EXPECT_LE(before, 2); break;
            case right: EXPECT_LE(after, 2); break;
            case centre:
                EXPECT_LE(std::abs(before - after), 2);
                // Equal margins alone would also fit a text that fills its cell. More than 10
                // pixels on the left tells centred text from left-aligned text.
                EXPECT_GT(before, 10);
                break;
            }
        }
    }
}

// The text's rectangle is the cell moved down by half of what the cell's height leaves of the
// default GUI font's height (truncated toward zero), whatever the cell font.
TEST(PrinterListView, TextSitsWhereTheDefaultGuiFontWouldBeCentred) {
    const int gui = list_cell_delegate::default_gui_font_height();
    printer_list_view list;
    // A plain model is enough because the delegate is called directly. Column 1 is used, where no
    // indent shifts the text.
    QStandardItemModel texts(1, 2);
    texts.setData(texts.index(0, 1), "10.0.1.1");
    const QColor fill = list.viewport()->palette().color(QPalette::Base);
    // The last height is 3 pixels less than the font needs: -3 / 2 is -1 in C++, so the text moves
    // up by 1, where rounding down would give 2.
    for (const int height : {20, 41, gui - 3}) {
        SCOPED_TRACE(height);
        // Three cells high with the drawn cell in the middle, so text that leaves the cell at the
        // top or bottom is still in the image and is compared.
        const QSize size(150, 3 * height);
        const QRect cell(0, height, 150, height);
        const QImage image = painted_cell(list, texts.index(0, 1), size, cell);

        QImage expected(size, QImage::Format_RGB32);
        expected.fill(fill);
        QPainter painter(&expected);
        // The reference is drawn with the 12-pixel cell font, while the shift comes from the GUI
        // font's height: the two must not be mixed up.
        painter.setFont(list_cell_delegate::cell_font(QStringLiteral("宋体"), 12, 0));
        painter.setPen(Qt::black);
        // Aligned to the top of the shifted rectangle; the vertical centring lies in the shift
        // alone.
        painter.drawText(cell.translated(0, (height - gui) / 2), Qt::AlignHCenter | Qt::AlignTop, "10.0.1.1");
        // Painting has to be finished before the image is read.
        painter.end();
        const QRect text = ink(image, image.rect(), fill);
        ASSERT_TRUE(text.isValid());
        // Equal boxes mean the same position and the same extent of the text, to the pixel.
        EXPECT_EQ(text, ink(expected, expected.rect(), fill));
    }
}

// Each line of a cell's text is drawn on its own line; a text cut at 255 characters loses the
// line that starts at character 256.
TEST(PrinterListView, TextIsCutTo255Characters) {
    printer_list_view list;
    QStandardItemModel texts(2, 2);
    // 255 digits, then the line break as character 256, then 44 letters. The cut removes the break
    // together with the letters, so one line is left.
    texts.setData(texts.index(0, 1), QString(255, u'1') + u'\n' + QString(44, u'W'));
    // The control: only 46 characters, so the cut does not touch it and the second line must show.
    texts.setData(texts.index(1, 1), QString("1\n") + QString(44, u'W'));
    const QColor fill = list.viewport()->palette().color(QPalette::Base);
    // The height of one line in the cell font, the limit that tells one drawn line from two.
    const int line = QFontMetrics(list_cell_delegate::cell_font(QStringLiteral("宋体"), 12, 0)).height();
    for (int row = 0; row < 2; ++row) {
        const QImage image = painted_cell(list, texts.index(row, 1), QSize(300, 80), QRect(0, 0, 300, 80));
        const QRect text = ink(image, image.rect(), fill);
        ASSERT_TRUE(text.isValid()) << row;
        EXPECT_EQ(text.height() > line, row == 1) << row;  // the second line shows only when not cut off
    }
}

TEST(PrinterListView, RowsAreTheSetHeightOrTheStylesOwn) {
    shown_list shown;
    printer_list_view& list = shown.list;
    EXPECT_EQ(shown.cell(0, 1).height(), 20);
    // The distance between two tops equals the height of a row, so there is no gap between rows.
    EXPECT_EQ(shown.cell(1, 1).top() - shown.cell(0, 1).top(), 20);
    list.set_row_height(33);
    EXPECT_EQ(shown.cell(2, 0).height(), 33);
    // Two rows of 33 pixels lie above row 2, which puts its top at 66.
    EXPECT_EQ(shown.cell(2, 0).top(), 66);

    // Zero: the height a plain view gives the same rows in the same font.
    QTreeView plain;
    // Font, uniform row heights and model are the same as in the list, so a difference can come
    // only from the height that was set.
    plain.setFont(list.font());
    plain.setUniformRowHeights(true);
    plain.setModel(&list.model());
    // A negative height means the same as zero.
    for (const int height : {0, -4}) {
        list.set_row_height(height);
        EXPECT_EQ(shown.cell(1, 1).height(), plain.visualRect(list.model().index(1, 1)).height()) << height;
    }
}

TEST(PrinterListHeader, HeightIsTheNaturalOneScaled) {
    shown_list shown;
    printer_list_view& list = shown.list;
    // Read before a scale is set here, as the base for the expected heights.
    const int natural = list.m_header.sizeHint().height();
    EXPECT_GT(natural, 0);
    // Ends with 1.0 to show that the scales do not build up: after 1.5 and 0.7 the height must
    // return to the natural one.
    for (const float scale : {1.5f, 0.7f, 1.0f}) {
        SCOPED_TRACE(scale);
        list.m_header.m_height_scale = scale;
        // The cast drops the fraction: a natural height of 25 would give 37 at 1.5, not 38.
        const int want = static_cast<int>(scale * static_cast<float>(natural));
        EXPECT_EQ(list.m_header.sizeHint().height(), want);
        // Changing the size hint moves nothing by itself; the resize by one pixel is what brings
        // the new height into the layout.
        list.resize(list.width() + 1, list.height());               // the view lays its header out again
        EXPECT_EQ(list.viewport()->y() - list.frameWidth(), want);  // rows start right below it
    }
}

// A list that takes the focus with no row current or selected: which rows the keys select.
TEST(PrinterListView, KeysSelectFromTheFirstRow) {
    struct key_case {
        const char* name;
        Qt::FocusReason focus;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        std::vector<int> selected;
    };
    // The list has 30 rows, so End gives 29. The first Down selects row 0 and not row 1, because
    // no row was current before. The empty list of the last case does not mean that nothing is
    // selected: how far a page reaches depends on the view, so the test only asks for one row
    // beyond row 1.
    const std::vector<key_case> cases{
        {"tab_then_down", Qt::TabFocusReason, {{Qt::Key_Down, {}}}, {0}},
        {"click_focus_then_down", Qt::MouseFocusReason, {{Qt::Key_Down, {}}}, {0}},
        {"down_twice", Qt::TabFocusReason, {{Qt::Key_Down, {}}, {Qt::Key_Down, {}}}, {1}},
        {"down_then_shift_down", Qt::TabFocusReason, {{Qt::Key_Down, {}}, {Qt::Key_Down, Qt::ShiftModifier}}, {0, 1}},
        {"end", Qt::TabFocusReason, {{Qt::Key_End, {}}}, {29}},
        {"end_then_home", Qt::TabFocusReason, {{Qt::Key_End, {}}, {Qt::Key_Home, {}}}, {0}},
        {"page_down_leaves_the_first_row", Qt::TabFocusReason, {{Qt::Key_PageDown, {}}}, {}},
    };
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list for each case, since the current row and the selection of the previous one
        // would change what the keys do.
        shown_list shown(30);
        printer_list_view& list = shown.list;
        shown.window.activateWindow();
        // Only a widget in an active window can have the keyboard focus, so this has to come
        // before setFocus().
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.window));
        list.setFocus(c.focus);
        ASSERT_TRUE(list.hasFocus());
        for (const auto& [key, modifiers] : c.keys) QTest::keyClick(&list, key, modifiers);
        if (c.selected.empty()) {
            // Exactly one row, which also makes the access to front() valid.
            ASSERT_EQ(list.selected_rows().size(), 1u);
            EXPECT_GT(list.selected_rows().front(), 1);
        } else {
            EXPECT_EQ(list.selected_rows(), c.selected);
        }
    }
}

TEST(PrinterListView, SelectedRowsAreAscendingAndGiveTheFirstRecord) {
    shown_list shown(5);
    printer_list_view& list = shown.list;
    EXPECT_EQ(list.first_selected_record(), nullptr);
    // Selected out of order on purpose: 3, 1, 4 has to come back as 1, 3, 4, and the first record
    // is that of row 1, not of the row selected first.
    for (const int row : {3, 1, 4})
        list.selectionModel()->select(list.model().index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(list.selected_rows(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(list.first_selected_record(), &shown.records[1]);
}

TEST(PrinterListView, ADoubleClickActivatesARowEnterPressesTheDefaultButton) {
    shown_list shown(5);
    printer_list_view& list = shown.list;
    QSignalSpy activated(&list, &printer_list_view::row_activated);
    QSignalSpy search(&shown.button, &QPushButton::clicked);
    // As the default button it receives Return and Enter from the list, which must pass them on
    // for this.
    shown.button.setDefault(true);

    // A row is current when the keys are pressed, so a view that activates rows by Enter would do
    // so here and spoil the count below.
    list.setCurrentIndex(list.model().index(2, 0));
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Return);
    QTest::keyClick(&list, Qt::Key_Enter, Qt::KeypadModifier);
    // As a window system sends them: press, release, double click, release.
    const auto double_click = [&](QPoint at) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, at);
    };
    double_click(shown.cell(4, 1).center());
    // 40 pixels below the last of the five rows. The signal is sent there too, with -1 for no row.
    double_click(QPoint(10, shown.cell(4, 1).bottom() + 40));  // no row there
    // Exactly the two double clicks: neither the two keys nor the single clicks within the double
    // clicks count.
    ASSERT_EQ(activated.count(), 2);
    EXPECT_EQ(activated[0][0].toInt(), 4);
    EXPECT_EQ(activated[1][0].toInt(), -1);
    // One click of the button for Return and one for Enter on the keypad.
    EXPECT_EQ(search.count(), 2);
}

// The parent gets the request, whichever way it was made.
TEST(PrinterListView, ContextMenuRequestsReachTheParent) {
    shown_list shown(3);
    printer_list_view& list = shown.list;
    list.setFocus();
    list.setCurrentIndex(list.model().index(1, 0));
    // Shift+F10 is the keyboard's way to ask for a context menu, so the parent must see it with
    // the reason Keyboard.
    QTest::keyClick(&list, Qt::Key_F10, Qt::ShiftModifier);
    QTest::keyClick(&list, Qt::Key_F10);  // F10 alone is no request
    const QPoint at = shown.cell(2, 1).center();
    // Sent to the viewport, where a real mouse event would arrive, with the position in both the
    // viewport's and the screen's coordinates.
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
    QApplication::sendEvent(list.viewport(), &click);
    // The parent saw two requests in the order they were made; the plain F10 between them left
    // nothing.
    EXPECT_EQ(shown.window.reasons, (std::vector{QContextMenuEvent::Keyboard, QContextMenuEvent::Mouse}));
}

// Focus shows as a frame in the highlight colour; without focus the list looks as before.
TEST(PrinterListView, FocusIsVisibleAndLeavesNoTrace) {
    shown_list shown(3);
    printer_list_view& list = shown.list;
    shown.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.window));
    // The button takes the focus first, so that the list is grabbed without it for comparison.
    shown.button.setFocus();
    const QImage unfocused = list.grab().toImage();
    const QColor highlight = list.palette().color(QPalette::Active, QPalette::Highlight);
    // A point on the left edge at half height, where the frame is drawn and no text can lie.
    const QPoint frame(0, list.height() / 2);
    EXPECT_NE(unfocused.pixelColor(frame), highlight);

    list.setFocus(Qt::TabFocusReason);
    const QImage focused = list.grab().toImage();
    // The left and the bottom edge, to show that the frame is not just a line on one side.
    for (const QPoint p : {frame, QPoint(list.width() / 2, list.height() - 1)})
        EXPECT_EQ(focused.pixelColor(p), highlight);

    shown.button.setFocus(Qt::TabFocusReason);
    // The whole image is compared, so a frame or a current row that stays marked after the focus
    // has left would be found.
    EXPECT_EQ(list.grab().toImage(), unfocused);
}

TEST(PrinterListView, AccessibleCellsAndTitles) {
    shown_list shown(3);
    // The interface belongs to Qt's accessibility cache, so the test does not delete it.
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&shown.list);
    ASSERT_NE(view, nullptr);
    QAccessibleTableInterface* table = view->tableInterface();
    ASSERT_NE(table, nullptr);
    // The header does not count as a row: three records give three rows.
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->columnCount(), 3);
    EXPECT_EQ(table->columnDescription(1), "IP地址");
    // Row first, then column: the address of the second record.
    QAccessibleInterface* cell = table->cellAt(1, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), "10.0.1.1");
}

}  // namespace
